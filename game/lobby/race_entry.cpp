// The race entry. See race_entry.h.
#include "game/lobby/race_entry.h"

#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "game/lobby/bot_grade.h"
#include "game/lobby/lobby_alerts.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"

namespace game {

namespace {

// A selection that is neither rented nor owned is ridden as motor 0; a rented or owned one
// uses one race of an active rental, whichever motorcycle that rental is for.
void checkSelection() {
    auto& store = engine::profileStore();
    if (!store.has(keys::kSelectedMotor)) return;
    const int selected = store.readInt(keys::kSelectedMotor);
    ItemList& items = Launcher::getPlayer().getItems();
    if (items.diSewa(selected) || items.isMotorOwned(selected)) {
        items.UseSewa();
    } else {
        store.writeInt(keys::kSelectedMotor, 0);
        engine::logInfo("isMotorOwned false");
    }
}

}  // namespace

bool balanceAdmits(const RaceModeInfo& mode, int balance) {
    return mode.minimumCoins <= 0 || balance >= mode.minimumCoins;
}

RaceEntry enterRace(const RaceModeInfo& mode, engine::Random& random, const EntryChoices& choices) {
    Launcher* launcher = Launcher::instance.get();
    if (launcher == nullptr || !Launcher::player) {
        engine::logWarning("race entry ", mode.mode, ": no launcher or player");
        return {};
    }
    if (!balanceAdmits(mode, Launcher::player->score)) return {false, alerts::kCoinNotEnough, 0};
    if (choices.motor) {
        engine::profileStore().writeInt(keys::kSelectedMotor, *choices.motor);
    } else if (choices.garageCheck && mode.checksSelectedMotor) {
        checkSelection();
    }
    launcher->playerState.clear();
    const int grade = mode.drawsBotGrade ? drawBotGrade(random, launcher->selectedMotorBot) : 0;
    launcher->selectedMotorBot = grade;
    launcher->RaceMode = std::string(mode.mode);
    return {true, {}, grade};
}

}  // namespace game
