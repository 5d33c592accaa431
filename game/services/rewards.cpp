// See rewards.h.
#include "game/services/rewards.h"

#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/profile/utcp.h"
#include "game/services/mission_day.h"
#include "game/services/soal_harian.h"
#include "game/ui/menu_manager.h"

namespace game::rewards {

namespace {

// Pays for rewarded videos and settles the ad mission along with them. awaitAdMission arms the
// flag, the next grant spends it through completeAdMission, and videoEnded clears whatever is
// left. For one video the grant must run before videoEnded: the other way round an automatic video
// would have lost its mark and pay 500 instead of 200, and a waiting mission would stay open.
bool adMissionWaiting = false;  // one player, one video at a time: process-wide like the SDKs

// Spends the flag, so a second reward without a new awaitAdMission pays its coins but leaves the
// mission alone. The stored date is what counts; with no panel alive, the next one reads it from
// the key.
void completeAdMission() {
    if (!adMissionWaiting) return;
    adMissionWaiting = false;
    engine::profileStore().writeText(keys::kMisi3, missionDayText(missionToday()));
    if (SoalHarian* panel = SoalHarian::instance.get()) panel->HideMisi3();
}

void closeAdAlert() {
    if (MenuManager* menus = MenuManager::Instance.get()) menus->CloseAlert(kAlertWithAds);
}

}  // namespace

void credit(int coins) {
    if (UTCP* wallet = UTCP::Instance.get()) {
        wallet->SendMessage(1, coins, 0);
    } else {
        engine::logWarning("no wallet: ", coins, " coins not credited");
    }
}

void alertWithoutAds(const std::string& text) {
    if (MenuManager* menus = MenuManager::Instance.get()) {
        menus->OpenAlertWithoutAds(text);
    } else {
        engine::logInfo("alert: ", text);
    }
}

void grantVideoNetworkReward() {
    auto& store = engine::profileStore();
    // Read once, before anything is paid, because this one answer picks both the amount and the
    // text.
    const bool automatic = store.has(keys::kAdsFromPlay);
    closeAdAlert();
    completeAdMission();
    if (automatic) {
        credit(kAutomaticVideoCoins);
        alertWithoutAds(kAutomaticVideoPaid);
        store.remove(keys::kAdsFromPlay);
    } else {
        credit(kVideoCoins);
        alertWithoutAds(kVideoPaid);
    }
}

void grantMediationReward() {
    engine::logInfo("Rewarded ad received reward");
    closeAdAlert();
    completeAdMission();
    credit(kVideoCoins);
    alertWithoutAds(kVideoPaid);
}

void awaitAdMission() { adMissionWaiting = true; }
bool adMissionAwaited() { return adMissionWaiting; }

void videoEnded() {
    adMissionWaiting = false;
    if (engine::hasProfileStore() && engine::profileStore().has(keys::kAdsFromPlay)) engine::profileStore().remove(keys::kAdsFromPlay);
}

}  // namespace game::rewards
