// One run of the game: the world, its scenes and the main loop.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs the game headless until --frames frames have run or a stop signal arrives; prints a
// one-line summary. Returns the exit code.
int runHeadlessGame(const CommandLine& line);

}  // namespace app
