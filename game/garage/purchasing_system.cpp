// The stat-upgrade purchase front end. See purchasing_system.h.
#include "game/garage/purchasing_system.h"

#include "engine/core/log.h"
#include "game/garage/garage_prices.h"
#include "game/garage/garage_wallet.h"
#include "game/garage/stats_engine.h"
#include "game/garage/type_stat.h"
#include "game/ui/menu_manager.h"

namespace game {

namespace {

// What the confirmation line calls a stat.
std::string_view statName(std::string_view type) {
    if (type == TypeStat::engine) return "Engine";
    if (type == TypeStat::ban) return "Ban";
    if (type == TypeStat::shock) return "Shock";
    return "Frame";
}

}  // namespace

void PurchasingSystem::UpgradeEngine(const std::string& motor) { BeliItem(std::string(TypeStat::engine), motor); }
void PurchasingSystem::UpgradeBan(const std::string& motor) { BeliItem(std::string(TypeStat::ban), motor); }
void PurchasingSystem::UpgradeShock(const std::string& motor) { BeliItem(std::string(TypeStat::shock), motor); }
void PurchasingSystem::UpgradeFrame(const std::string& motor) { BeliItem(std::string(TypeStat::frame), motor); }

void PurchasingSystem::BeliItem(const std::string& item_type, const std::string& motor) {
    cobaBeli = true;
    engine::logInfo("BeliItem ", item_type, " motor ", motor);
    // Checked before anything is offered or charged: a coin paid for nothing is not returned.
    if (!TypeStat::isKnown(item_type)) {
        if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenAlertWithoutAds("Tipe Stat tidak ada " + item_type);
        ResetHandler();
        return;
    }
    if (StatsEngine::atCap(item_type, motor)) {
        engine::logInfo("stat MAX ", item_type, " motor ", motor);
        ResetHandler();
        return;
    }
    const GaragePrice& price = garagePrice(GaragePurchase::StatLevel);
    if (!dialog_.affordable(price, true)) return;  // the flag stays set, nothing is bound
    const std::string what = std::string(statName(item_type)) + " +" +
                             std::to_string(StatsEngine::level(item_type, motor) + 1);
    dialog_.open(purchaseSummary(what, price.price),
                 [this, item_type, motor, cost = price.price] { finalBuy(item_type, motor, cost); },
                 [this] { RejectFunction(); });
}

void PurchasingSystem::finalBuy(const std::string& item_type, const std::string& motor, int price) {
    if (!cobaBeli) return;
    engine::logInfo("finalBuy ", item_type, " motor ", motor);
    StatsEngine* store = StatsEngine::forMotor(motor);
    if (store == nullptr) engine::logWarning("finalBuy: no stat store in the scene");
    // Never charge for a level that cannot be raised, nor past the cap (the level may have
    // risen since the dialog opened).
    if (store == nullptr || StatsEngine::atCap(item_type, motor) || !debitCoins(price)) {
        ResetHandler();
        return;
    }
    if (engine::GameObject* panel = dialog_.panel()) panel->setActive(false);
    if (item_type == TypeStat::engine) {
        store->UpgradeEngine(motor);
    } else if (item_type == TypeStat::ban) {
        store->UpgradeBan(motor);
    } else if (item_type == TypeStat::shock) {
        store->UpgradeShock(motor);
    } else {
        store->UpgradeFrame(motor);
    }
    ResetHandler();
}

void PurchasingSystem::RejectFunction() {
    cobaBeli = false;
    dialog_.reject();
}

void PurchasingSystem::ResetHandler() {
    cobaBeli = false;
    dialog_.reset();
}

}  // namespace game
