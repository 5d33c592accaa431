// `gaspol race`: one race, from the lobby's hand-over to the settled result, headless and
// driven by the autopilot, or with --window in a window; prints one JSON object with the
// outcome, the coins and the time slip.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/replay_command.h"

namespace engine {
class ProfileStore;
}

namespace app {

// Returns the exit code: 0 after a race, 1 when it cannot start (no profile and no
// --nickname, too few coins for the mode), 2 for a missing choice.
// Every race is recorded: --record FILE writes it, and a clean run better than the kept one
// becomes the ghost of its mode and motorcycle (best_runs.h). `ghostSetting` is the settings
// file's "ghost" (a race in a window rides with the ghost unless it is off).
int runRaceCommand(const CommandLine& line, engine::ProfileStore& store, bool ghostSetting = true);

struct RaceRun {
    int code = 0;
    std::string error;       // set when code is not 0
    nlohmann::json result;   // the race's JSON object when code is 0
};
// The race itself, without printing; the profile store must be installed.
RaceRun runRace(const CommandLine& line, engine::ProfileStore& store, const RaceReplayHooks& hooks = {});
// The same race in a window: a person drives it (or the autopilot, with --driver), or a script
// presses the buttons by name. It runs until the window closes, the back button is pressed or
// the script ends; the result is that of the race so far, the exit code the script's.
RaceRun runRaceInWindow(const CommandLine& line, engine::ProfileStore& store, const RaceReplayHooks& hooks = {});

}  // namespace app
