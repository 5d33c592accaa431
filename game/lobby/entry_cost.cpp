// The lobby's cost captions. See entry_cost.h.
#include "game/lobby/entry_cost.h"

namespace game {

std::string entryCostLine(const RaceModeInfo& mode) {
    // A road race takes nothing at the start: its stake is won or lost at the end.
    const char* word = mode.roadBike ? "stake " : "entry ";
    std::string line = mode.entryStake > 0 ? word + std::to_string(mode.entryStake) : "free";
    if (mode.minimumCoins > 0 && mode.minimumCoins != mode.entryStake) {
        line += " \u00B7 needs " + std::to_string(mode.minimumCoins);
    }
    return line;
}

}  // namespace game
