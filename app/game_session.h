// One run of the game: the world, its engine systems, its scenes and the main loop.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs the game headless until --frames frames have run or a stop signal arrives (or, with
// --script, until the script ends); prints a one-line summary. Returns the exit code.
int runHeadlessGame(const CommandLine& line);

// Runs the game in a window from its title screen (the engine demo with --demo).
int runWindowedGame(const CommandLine& line);

}  // namespace app
