// See desktop_services.h.
#include "game/services/desktop_services.h"

#include "engine/store/profile_store.h"
#include "game/backend/env.h"
#include "game/profile/profile_keys.h"
#include "game/services/leaderboard_panel.h"

namespace game {

namespace {
// Wires the desktop game services to the world: the constructor builds them with the stored player
// name, or "Rider" when that is empty, registers the `playGames` system and routes both platform
// screens to the services panel.
std::string localPlayerName() {
    const std::string stored = engine::profileStore().readText(keys::kName);
    return stored.empty() ? "Rider" : stored;
}
}  // namespace

GameServicesIds gameServicesIdsFromSettings() {
    GameServicesIds ids;
    // An unset id becomes an empty text, not an error.
    ids.leaderboard = Env::setting("GASPOL_LEADERBOARD_ID", "leaderboard_id").value_or("");
    ids.achievement = Env::setting("GASPOL_ACHIEVEMENT_ID", "achievement_id").value_or("");
    return ids;
}

// `playGames` is built from `gameServices`, so the members must stay declared in that order.
DesktopServices::DesktopServices(engine::World& world, engine::PlatformEvents& events, const std::string& profileFolder)
    : gameServices(events, profileFolder, localPlayerName()), playGames(gameServices, gameServicesIdsFromSettings()) {
    world.addSystem(&playGames);
    gameServices.onLeaderboardScreen = [&world](const engine::LeaderboardScreen& screen) {
        showServicesPanel(world, leaderboardLines(screen));
    };
    gameServices.onAchievementsScreen = [&world](const std::vector<engine::AchievementState>& achievements) {
        showServicesPanel(world, achievementLines(achievements));
    };
    // Last, so the system is registered and both screen handlers are set before sign-in begins.
    playGames.Initialize();
}

}  // namespace game
