// The bot's motorcycle grade for an illegal drag race (liar entry): 0, 1 or 2.
//
// r = uniform 0..99: r ≥ 60 gives 0; r < 40 gives 1 or 2 (uniform); in between, 0 when the
// previous grade was not 0, else 1 or 2. So after a grade-0 race: 0 with 0.4, 1 and 2 with
// 0.3 each; after a grade-1 or -2 race: 0 with 0.6, 1 and 2 with 0.2 each.
// Logs "winChange <r> selectedMotorBot <grade>".
#pragma once

#include "engine/core/random.h"

namespace game {

int drawBotGrade(engine::Random& random, int previousGrade);

}  // namespace game
