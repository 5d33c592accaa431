// The bore-up purchase. See mesin_modif.h.
#include "game/garage/mesin_modif.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/garage/garage_prices.h"
#include "game/garage/garage_wallet.h"
#include "game/profile/profile_keys.h"

namespace game {

// Sells a randomly drawn bore-up: BoreUP checks the balance and opens the dialog, and its confirm
// callback runs finalBuyBoreUP, which debits, draws, stores, refreshes the labels and closes the
// dialog.
void mesinModif::BoreUP() {
    const GaragePrice& price = garagePrice(GaragePurchase::BoreUp);
    if (!dialog_.affordable(price, false)) return;
    dialog_.open(purchaseSummary("Bore Up", price.price), [this, cost = price.price] { finalBuyBoreUP(cost); },
                 [this] { RejectFunction(); });
}

void mesinModif::RejectFunction() { dialog_.reject(); }

void mesinModif::finalBuyBoreUP(int price) {
    // Without a debit there is no draw either, so the stored value and the world's random sequence
    // stay untouched.
    if (!debitCoins(price)) return;
    // Both ends are included, hence the size minus 1: the draw runs from 0 to 4, and a 2 stores
    // 30.
    const int index = world().random().intInclusive(0, static_cast<int>(kBoreupValues.size()) - 1);
    const int value = kBoreupValues[static_cast<std::size_t>(index)];
    engine::logInfo("index ", index);
    engine::logInfo("BoreAmount ", value);
    // Replaces the earlier value, even a higher one: each purchase is a new draw.
    engine::profileStore().writeInt(keys::kBoreup, value);
    if (mesinmodifUI* labels = mesinmodifui.get()) labels->UpdateBoreUpUI(std::to_string(value));
    if (engine::GameObject* panel = dialog_.panel()) panel->setActive(false);
    dialog_.reset();
}

}  // namespace game
