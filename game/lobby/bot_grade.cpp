// See bot_grade.h.
#include "game/lobby/bot_grade.h"

#include "engine/core/log.h"

namespace game {

// Rolls once for the band and again only for grade 1 or 2: roll 45 after grade 1 gives 0.
int drawBotGrade(engine::Random& random, int previousGrade) {
    const int r = random.intInclusive(0, 99);
    int grade = 0;
    if (r < 40 || (r < 60 && previousGrade == 0)) grade = random.intInclusive(1, 2);
    engine::logInfo("winChange ", r, " selectedMotorBot ", grade);
    return grade;
}

}  // namespace game
