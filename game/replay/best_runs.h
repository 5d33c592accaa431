// The player's best run per mode and motorcycle, kept as a replay for its ghost.
//
// Kept for the modes whose row says so (race_mode.h: the modes with a finish line and a
// rival) in the profile folder as ghosts/<mode>-<motorcycle>.replay. A run counts when the
// player crossed the finish without a false start and without coming off, whether he won or
// not (the ghost shows how fast the line can be reached, and a lost race can still be the
// fastest); the best is the lowest finish time from the third light. A tie keeps the older run.
#pragma once

#include <memory>
#include <string>

#include "game/profile/race_outcome.h"
#include "game/replay/replay.h"

namespace game {

bool modeKeepsGhost(const std::string& mode);
std::string ghostPath(const std::string& profileFolder, const std::string& mode, int motor);

// The finish time a run counts with, or 0 when it does not count.
double cleanFinishOf(const RaceOutcome& outcome);

// Writes `run` as the ghost of its mode and motorcycle when it counts and beats the kept
// one (or none is kept, or the kept one cannot be read). True when it was written; `error`
// says why a write failed.
bool keepBestRun(const std::string& profileFolder, const Replay& run, std::string* error = nullptr);

// The kept ghost for a mode and motorcycle, or nullptr (none, or unreadable).
std::shared_ptr<const Replay> loadGhost(const std::string& profileFolder, const std::string& mode, int motor);

}  // namespace game
