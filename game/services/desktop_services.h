// The game services of a desktop run, made and added to the world in one go: the local game
// services in the profile folder (answering through the run's platform events), the game's Playgameservices
// with the ids of the settings, and our panel for the platform's screens. Then the quiet
// sign-in, as a phone does at start.
//
//   leaderboard id  GASPOL_LEADERBOARD_ID  "leaderboard_id"
//   achievement id  GASPOL_ACHIEVEMENT_ID  "achievement_id"
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/sdk/game_services_desktop.h"
#include "engine/sdk/platform_events.h"
#include "game/services/playgameservices.h"

namespace game {

GameServicesIds gameServicesIdsFromSettings();

class DesktopServices {
public:
    // `events`: the world's platform events; `profileFolder`: where the local player and its
    // signing key live.
    DesktopServices(engine::World& world, engine::PlatformEvents& events, const std::string& profileFolder);

    engine::DesktopGameServices gameServices;
    Playgameservices playGames;
};

}  // namespace game
