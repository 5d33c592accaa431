// The start of a recorded race. See race_start.h.
#include "game/replay/race_start.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/motor_index.h"
#include "game/profile/profile_keys.h"
#include "game/replay/race_profile_values.h"

namespace game {

// Copies the state a race starts from between the running world and a Replay, once in each
// direction. Capture reads the launcher, the store, the world's clocks and generator and the log;
// restore puts back the launcher's bot grade and stake, the generator and the clocks. Both belong
// right before the race scene loads, since a random draw or clock tick in between would shift the
// start.
void captureRaceStart(engine::World& world, const engine::ProfileStore& store, Replay& replay) {
    const Launcher* launcher = Launcher::instance.get();
    replay.mode = launcher != nullptr ? launcher->RaceMode : std::string();
    // As the spawner reads it: outside the catalogue rides motorcycle 0.
    replay.playerMotor = storedSelectedMotor();
    // Kept in the range the file reader accepts: a grade of 5 is stored as 2, and -1 as 0.
    replay.botGrade = launcher != nullptr ? std::clamp(launcher->selectedMotorBot, 0, 2) : 0;
    replay.stake = launcher != nullptr ? std::max(0, launcher->taruhan) : 0;
    replay.randomState = world.random().state();
    replay.gameTime = world.time().time;
    replay.realTime = world.time().realtimeSinceStartup;
    replay.fixedRemainder = world.fixedStepRemainder();
    replay.framesBefore = world.time().frameCount;
    replay.fixedStepsBefore = world.time().fixedStepCount;
    replay.nickname = store.readText(keys::kName);
    replay.userId = store.readInt(keys::kUserId);
    replay.profile = captureRaceProfile(store);
    // Emptied first, so capturing twice into one Replay does not double the lines.
    replay.lobbyLog.clear();
    for (const engine::LogLine& line : engine::Log::instance().captured()) replay.lobbyLog.push_back(line.text);
}

void restoreRaceStart(engine::World& world, const Replay& replay) {
    if (Launcher* launcher = Launcher::instance.get()) {
        launcher->selectedMotorBot = replay.botGrade;
        launcher->taruhan = replay.stake;
    }
    world.random().restore(replay.randomState);
    world.time().time = replay.gameTime;
    world.time().realtimeSinceStartup = replay.realTime;
    world.setFixedStepRemainder(replay.fixedRemainder);
    world.time().frameCount = replay.framesBefore;
    world.time().fixedStepCount = replay.fixedStepsBefore;
}

}  // namespace game
