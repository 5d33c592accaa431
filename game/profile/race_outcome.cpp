// The race's outcome record and the settling of a decided win. See race_outcome.h.
#include "game/profile/race_outcome.h"

#include <exception>

#include "engine/core/log.h"
#include "game/profile/launcher.h"
#include "game/profile/utcp.h"

namespace game {

RaceOutcome* currentOutcome() {
    Launcher* launcher = Launcher::instance.get();
    return launcher != nullptr ? &launcher->outcome : nullptr;
}

bool settleDecidedWin() {
    RaceOutcome* outcome = currentOutcome();
    if (outcome == nullptr || !outcome->winUnpaid()) return false;
    try {
        // The wallet throws before it writes (no wallet, no player), so an unpaid win stays
        // unpaid for the next way out rather than lost.
        (*UTCP::Instance).SendMessage(Launcher::getPlayer().user_id, outcome->stakeDue, 0);
        outcome->stakePaid = true;
        return true;
    } catch (const std::exception& failure) {
        engine::logWarning("settle win failed: ", failure.what());
        return false;
    }
}

}  // namespace game
