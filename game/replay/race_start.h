// The start of a recorded race: what the recording notes right before the race scene loads,
// and what playback puts back at the same moment, so the race starts from the same point.
//
// Noted: the mode, the motorcycles (the player's by the profile's "selectedMotor", the bot's
// grade), the stake, the profile values the race reads, the random generator's whole state
// (earlier screens have drawn from it, so a seed is not enough), the clocks and counts (a
// race entered from the lobby starts part of the way into a fixed step, and the balloons bob
// by the step count) and the log lines so far.
#pragma once

#include "game/replay/replay.h"

namespace engine {
class ProfileStore;
class World;
}  // namespace engine

namespace game {

void captureRaceStart(engine::World& world, const engine::ProfileStore& store, Replay& replay);
// The launcher's bot grade and stake, the generator and the clocks; the profile values go
// into the throwaway profile before (race_profile_values.h).
void restoreRaceStart(engine::World& world, const Replay& replay);

}  // namespace game
