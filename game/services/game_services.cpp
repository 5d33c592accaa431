// See game_services.h.
#include "game/services/game_services.h"

#include "engine/core/log.h"

namespace game {

// Supplies the world's installed GameServices or, failing that, one static desktop object shared
// by all such worlds. Its `signIn` answers with no account before it returns, and an empty
// callback is allowed.
void DesktopGameServices::signIn(SignInDone done) {
    engine::logInfo("game services: no account on this platform");
    if (done) done(std::nullopt);
}

void DesktopGameServices::reportScore(long long score) {
    engine::logInfo("game services: score ", score, " not reported, no account on this platform");
}

GameServices& gameServices(const engine::World& world) {
    if (GameServices* installed = world.findSystem<GameServices>()) return *installed;
    static DesktopGameServices desktop;
    return desktop;
}

}  // namespace game
