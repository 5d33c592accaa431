// The desktop platform's leaderboard and achievements screens, drawn by the game: the title
// scene's menu "leaderboard" with its text "leaderboardBodyText", filled and opened.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/sdk/game_services.h"

namespace game {

// One line per score: rank, name and score; a line saying the board is empty otherwise.
std::string leaderboardLines(const engine::LeaderboardScreen& screen);
std::string achievementLines(const std::vector<engine::AchievementState>& achievements);

// Fills the panel and opens it; logs and does nothing in a scene without the panel.
void showServicesPanel(const engine::World& world, const std::string& lines);

}  // namespace game
