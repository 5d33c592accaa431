// The body-tuning purchases. See button_modif.h.
#include "game/garage/button_modif.h"

#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "game/garage/body_init.h"
#include "game/garage/garage_prices.h"
#include "game/garage/garage_wallet.h"
#include "game/garage/skin_textures.h"
#include "game/garage/velg_init.h"
#include "game/profile/profile_keys.h"

namespace game {

namespace {

// Sells body skins and rim colours. Each change method checks the balance and opens the dialog
// with a confirm callback that carries the choice and its price to buyBody or buyVelg, which
// debit, store the choice, repaint what is on show, close the dialog and report. skinLabel
// supplies the wording of the skin question; a name outside the skin table is shown as it stands.
std::string skinLabel(std::string_view name) {
    for (const SkinInfo& skin : kSkins) {
        if (skin.name == name) return std::string(skin.label);
    }
    return std::string(name);
}

}  // namespace

void buttonModif::changeTexttureBody(const std::string& textturename) {
    const GaragePrice& price = garagePrice(GaragePurchase::BodySkin);
    // The threshold is above the price: a balance of 3500 is turned down, while 3501 passes and
    // leaves 501 after the debit.
    if (!dialog_.affordable(price, false)) return;
    dialog_.open(purchaseSummary("skin " + skinLabel(textturename), price.price),
                 [this, textturename, cost = price.price] { buyBody(textturename, cost); },
                 [this] { RejectFunction(); });
}

void buttonModif::changeColorVelgn(const std::string& color) {
    const GaragePrice& price = garagePrice(GaragePurchase::RimColour);
    // Unlike the skin purchase, this one logs a shortfall.
    if (!dialog_.affordable(price, true)) return;
    dialog_.open(purchaseSummary("velg " + std::string(velgLabel(color)), price.price),
                 [this, color, cost = price.price] { buyVelg(color, cost); }, [this] { RejectFunction(); });
}

void buttonModif::RejectFunction() { dialog_.reject(); }

void buttonModif::buyBody(const std::string& textturename, int price) {
    // The debit comes first, so without a wallet nothing is stored or repainted.
    if (!debitCoins(price)) return;
    engine::profileStore().writeText(keys::kMotorBody, textturename);
    if (body_init* body = body_init::Instance.get()) body->SetBody(textturename);
    if (engine::GameObject* panel = dialog_.panel()) panel->setActive(false);
    dialog_.reset();
    reportPurchase("beli body " + textturename);
}

void buttonModif::buyVelg(const std::string& color, int price) {
    if (!debitCoins(price)) return;
    engine::profileStore().writeText(keys::kVelgColor, color);
    // The two rims register separately and either may be absent, so each is checked by itself; the
    // stored colour does not depend on them.
    if (Velg_init_Back* back = Velg_init_Back::Instance.get()) back->SetColor(color);
    if (Velg_init_Front* front = Velg_init_Front::Instance.get()) front->SetColor(color);
    if (engine::GameObject* panel = dialog_.panel()) panel->setActive(false);
    dialog_.reset();
    reportPurchase("beli velg " + color);
}

}  // namespace game
