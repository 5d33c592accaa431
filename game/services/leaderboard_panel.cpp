// See leaderboard_panel.h.
#include "game/services/leaderboard_panel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Scores keep the order they arrive in, and the rank is the one given, not counted here. The break
// goes before each line but the first, so none trails: rank 1, "Sari", 4500 gives "1. Sari
// 4500".
std::string leaderboardLines(const engine::LeaderboardScreen& screen) {
    if (screen.scores.empty()) return "No scores yet.";
    std::string lines;
    for (const engine::LeaderboardScore& score : screen.scores) {
        if (!lines.empty()) lines += "\n";
        lines += std::to_string(score.rank) + ". " + score.playerName + "   " + std::to_string(score.score);
    }
    return lines;
}

std::string achievementLines(const std::vector<engine::AchievementState>& achievements) {
    if (achievements.empty()) return "No achievements yet.";
    std::string lines;
    for (const engine::AchievementState& achievement : achievements) {
        if (!lines.empty()) lines += "\n";
        // Rounds to the nearest whole percent with halves going up, so 66.6 shows as "67 %" and
        // 99.5 already shows as "100 %".
        lines += achievement.id + "   " + std::to_string(static_cast<int>(std::lround(achievement.percent))) + " %";
    }
    return lines;
}

void showServicesPanel(const engine::World& world, const std::string& lines) {
    engine::GameObject* body = findInScene(world, "leaderboardBodyText");
    engine::Text* text = body != nullptr ? body->getComponent<engine::Text>() : nullptr;
    MenuManager* menus = MenuManager::Instance.get();
    // Both the text and the menu manager are checked before anything changes, so the text is never
    // filled without the menu being asked to open.
    if (text == nullptr || menus == nullptr) {
        engine::logInfo("game services: no leaderboard panel in this scene");
        return;
    }
    text->text = lines;
    menus->OpenMenu("leaderboard");
}

}  // namespace game
