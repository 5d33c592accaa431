// The result stake and the watchdog. See race_watch.h.
#include "game/race/race_watch.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/race/lampu_controller.h"

namespace game {

// Fills in the stake on the result alert, with 500 standing in when there is no launcher or its
// stake is zero, and runs a one-shot watchdog routine from the scene's start.
void AlertResultRace::onStart() {
    const int stake = Launcher::instance ? Launcher::instance->taruhan : 0;
    shown = stake != 0 ? std::to_string(stake) : "500";
    if (engine::Text* text = coinTaruhan.get()) text->text = shown;
}

void UnfinishWatcher::onStart() { startRoutine("Watch", Watch()); }

engine::Routine UnfinishWatcher::Watch() {
    co_await engine::waitSeconds(kLimitSeconds);
    const RoomManager* room = RoomManager::Instance.get();
    // A missing room manager counts as a race not done, so the loss alert is raised then too.
    if (room == nullptr || !room->GameDone()) {
        engine::logInfo("UnfinishWatcher executed");
        if (LampuController* lights = LampuController::instance.get()) lights->AlertKalah();
    }
}

}  // namespace game
