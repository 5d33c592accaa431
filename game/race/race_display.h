// The race's display components, for code that talks to all of them.
#pragma once

#include "game/race/after_game_handler.h"
#include "game/race/lampu_controller.h"
#include "game/race/time_counter.h"
