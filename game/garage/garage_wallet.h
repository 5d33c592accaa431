// The garage's debit: a price taken from the current player through the wallet, the one road
// coins take. False, with a log line, when there is no wallet to take it; the purchase then
// does not happen.
#pragma once

#include "engine/core/log.h"
#include "game/profile/launcher.h"
#include "game/profile/utcp.h"

namespace game {

inline bool debitCoins(int price) {
    UTCP* wallet = UTCP::Instance.get();
    if (wallet == nullptr) {
        engine::logWarning("garage: no wallet, purchase not made");
        return false;
    }
    wallet->SendMessage(0, price, Launcher::player ? Launcher::player->user_id : 0);
    return true;
}

// Reports a garage purchase ("item", `data`) to the server's activity history.
inline void reportPurchase(const std::string& data) {
    if (Launcher* launcher = Launcher::instance.get()) {
        launcher->PostActivity(Launcher::player ? Launcher::player->user_id : 0, "item", data);
    }
}

}  // namespace game
