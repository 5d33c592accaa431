// The room manager. See room_manager.h.
#include "game/match/room_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"

namespace game {

engine::Handle<RoomManager> RoomManager::Instance;

void RoomManager::onCreate() {
    engine::logInfo("Room Manager Awake");
    if (RoomManager* existing = Instance.get(); existing != nullptr && existing != this) {
        engine::logInfo("Room Manager Awake destoryed");
        world().destroy(engine::ObjectHandle(gameObject()));
        return;
    }
    world().keepAcrossScenes(gameObject());
    Instance = this;
}

void RoomManager::onEnable() {
    if (Instance.get() != this || listener_ != 0) return;
    listener_ = world().addSceneLoadedListener([this](int buildIndex) { OnSceneLoaded(buildIndex); },
                                               engine::Handle<engine::Component>(this));
}

void RoomManager::onDisable() {
    if (listener_ != 0) world().removeSceneLoadedListener(listener_);
    listener_ = 0;
}

void RoomManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

bool RoomManager::Finish() {
    ++playerFinish;
    engine::logInfo("RoomManager Finish ", playerFinish);
    if (playerFinish == 1) return true;
    if (playerFinish == 2) gameDone = true;
    return false;
}

void RoomManager::DestroyMe() {
    try {
        world().destroy(engine::ObjectHandle(gameObject()));
    } catch (const std::exception&) {
        // Leaving a race must not fail on the way out.
    }
}

void RoomManager::OnSceneLoaded(int buildIndex) {
    engine::logInfo("OnSceneLoaded ", buildIndex);
    if (!isRaceScene(buildIndex)) {
        engine::logInfo(buildIndex);
        return;
    }
    // A new race: its first finisher must win even if this manager lived through another.
    playerFinish = 0;
    gameDone = false;
    // And it gets a record of its own; a win of the race before that was never paid is paid
    // first (every way out pays it; this is the last chance).
    settleDecidedWin();
    if (RaceOutcome* outcome = currentOutcome()) *outcome = RaceOutcome{};
    engine::logInfo("Switch to game, init playermanager");
    world().instantiate(kPlayerManagerTemplate);
}

}  // namespace game
