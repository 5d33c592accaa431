// The rewarded-video controller. See google_mobile_ads_demo_script.h.
#include "game/services/google_mobile_ads_demo_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/advertising.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/services/ad_settings.h"
#include "game/services/max_app_lovin_manager.h"
#include "game/services/mission_day.h"
#include "game/services/rewards.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Runs one rewarded-video request at a time, started by a button or automatically after races.
// Both ways meet in `UserChoseToWatchAd`, which asks the mediation manager to load and starts
// `showVideo`; that routine shows the manager's video or falls back to the video network.
// `requestRunning_` guards the stretch from request to show. The outcome comes back separately
// through `onVideoNetworkEvent`, which hands rewards and endings to the rewards functions, while
// the profile store carries the race count and the automatic mark between scenes.
bool GoogleMobileAdsDemoScript::first = true;

namespace {

engine::RewardedVideos* videoNetwork(const engine::World& world) {
    engine::Advertising* ads = engine::Advertising::of(world);
    return ads != nullptr ? &ads->rewardedVideoNetwork().videos() : nullptr;
}

std::string videoUnit() { return AdSettings::videoUnit().value_or(""); }

void onVideoNetworkEvent(const engine::VideoEvent& event) {
    using Kind = engine::VideoEvent::Kind;
    switch (event.kind) {
        case Kind::Loaded: engine::logInfo("HandleRewardedAdLoaded event received"); break;
        // Nothing to do: `showVideo` finds the video not ready after its wait and ends the request
        // itself.
        case Kind::LoadFailed: break;
        case Kind::Opened: engine::logInfo("HandleRewardedAdOpening event received"); break;
        case Kind::ShowFailed:
            engine::logInfo("HandleRewardedAdFailedToShow event received with message: ", event.message);
            rewards::videoEnded();
            break;
        // Payment hangs on this event alone; Closed only reports the end, so a video closed early
        // pays nothing.
        case Kind::Rewarded: rewards::grantVideoNetworkReward(); break;
        case Kind::Closed:
            engine::logInfo("HandleRewardedAdClosed event received");
            rewards::videoEnded();
            break;
        case Kind::Clicked:
        case Kind::RevenuePaid: break;
    }
}

}  // namespace

void GoogleMobileAdsDemoScript::onCreate() {
    const engine::Handle<GoogleMobileAdsDemoScript> self(this);
    bindButtons(world(), "WatchAd", [self] {
        if (auto* script = self.get()) script->UserChoseToWatchAd();
    });
    bindButtons(world(), "WatchAdMisi", [self] {
        if (auto* script = self.get()) script->UserChoseToWatchAdMisiHarian();
    });
}

void GoogleMobileAdsDemoScript::onStart() {
    first = false;
    listenToVideoNetwork();
    startAutomaticVideo();
}

// A routine stopped midway never reaches the line that clears the flag; left set, it would make
// later requests be ignored.
void GoogleMobileAdsDemoScript::onDisable() { requestRunning_ = false; }  // its routines end with it

void GoogleMobileAdsDemoScript::onDestroy() {
    if (engine::RewardedVideos* videos = videoNetwork(world())) videos->setListener(nullptr);
}

void GoogleMobileAdsDemoScript::listenToVideoNetwork() {
    if (engine::RewardedVideos* videos = videoNetwork(world())) videos->setListener(onVideoNetworkEvent);
}

void GoogleMobileAdsDemoScript::startAutomaticVideo() {
    auto& store = engine::profileStore();
    // No video plays as the lobby starts: a mark left by a run that ended mid-video would make
    // the next video the player chooses pay the automatic video's 200.
    if (store.has(keys::kAdsFromPlay)) store.remove(keys::kAdsFromPlay);
    // Returning here leaves from_game stored, so the races still count at the next start. With
    // from_game 2, a lobby started at 20 s does nothing and one started at 50 s starts the
    // routine.
    if (world().time().realtimeSinceStartup <= kRunSecondsBeforeAutomaticVideo) {
        engine::logInfo("Belum 30 second,s not load ad | from_game ", store.readInt(keys::kFromGame));
        return;
    }
    engine::logInfo("sudah 30 second,load ad");
    if (!store.has(keys::kFromGame)) {
        engine::logInfo("from_game tidak ada, no ad");
        return;
    }
    // A value of 1 is kept too, so one more race can bring it to 2.
    if (store.readInt(keys::kFromGame) > 1) {
        startRoutine("DelayedVideo", delayedVideo());
    } else {
        engine::logInfo("admob ads baru sekali from game");
    }
}

engine::Routine GoogleMobileAdsDemoScript::delayedVideo() {
    engine::logInfo("Delayed start");
    co_await engine::waitSeconds(kAutomaticVideoDelay);
    // Written before the request, so the mark is in place by the time a reward arrives.
    engine::profileStore().writeText(keys::kAdsFromPlay, "true");
    engine::logInfo("Delayed done");
    UserChoseToWatchAd();
    // The call above returns without waiting for the video, so the count is removed whether or not
    // one is shown in the end.
    engine::profileStore().remove(keys::kFromGame);
}

void GoogleMobileAdsDemoScript::UserChoseToWatchAd() {
    if (requestRunning_) {
        engine::logInfo("UserChoseToWatchAd ignored: a video is already on its way");
        return;
    }
    if (engine::Advertising::of(world()) == nullptr) {
        engine::logWarning("UserChoseToWatchAd: no advertising on this platform");
        // No video will follow to report its own end, so it is reported here.
        rewards::videoEnded();
        return;
    }
    if (MaxAppLovinManager* manager = MaxAppLovinManager::instance.get()) {
        manager->LoadRewardedAd();
    } else {
        engine::logInfo("UserChoseToWatchAd: no mediation manager, the video network serves");
    }
    // Set before the routine starts, because `showVideo` clears it when it finishes.
    requestRunning_ = true;
    startRoutine("ShowVideo", showVideo());
}

void GoogleMobileAdsDemoScript::UserChoseToWatchAdMisiHarian() {
    // Only notes that the mission waits for a reward; nothing is marked done here. Once done
    // today, the video is still requested but as an ordinary one.
    if (!doneToday(engine::profileStore().readText(keys::kMisi3))) rewards::awaitAdMission();
    UserChoseToWatchAd();
}

// For a request at 0 s, the manager's video is shown at 1 s if ready; otherwise the video network
// loads at 1 s and shows at 2 s. An automatic video adds its own 2 s first, so it shows 3 or 4 s
// after the lobby starts.
engine::Routine GoogleMobileAdsDemoScript::showVideo() {
    co_await engine::waitSeconds(kWaitForVideo);
    MaxAppLovinManager* manager = MaxAppLovinManager::instance.get();
    if (manager != nullptr && manager->rewardedAdReady()) {
        engine::logInfo("Showing");
        manager->ShowAdAndAppLovin();
        // Cleared once the video is handed over, not when it closes.
        requestRunning_ = false;
        co_return;
    }
    engine::RewardedVideos* videos = videoNetwork(world());
    const std::string unit = videoUnit();
    if (videos != nullptr) videos->load(unit);
    co_await engine::waitSeconds(kWaitForVideo);
    // Looked up again, not kept across the wait.
    videos = videoNetwork(world());
    if (videos != nullptr && videos->isReady(unit)) {
        videos->show(unit);
    } else {
        engine::logInfo("NO ADS TO SHOW");
        // With nothing shown, no Closed event will come, so the end is reported here.
        rewards::videoEnded();
    }
    requestRunning_ = false;
}

}  // namespace game
