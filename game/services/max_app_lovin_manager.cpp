// The mediation network's rewarded videos. See max_app_lovin_manager.h.
#include "game/services/max_app_lovin_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/advertising.h"
#include "game/services/ad_settings.h"
#include "game/services/rewards.h"

namespace game {

engine::Handle<MaxAppLovinManager> MaxAppLovinManager::instance;
// Static, so it outlives each manager: one created later, in another scene for instance, finds it
// false and leaves the network's setup alone.
bool MaxAppLovinManager::first = true;

namespace {

engine::AdNetwork* mediation(const engine::World& world) {
    engine::Advertising* ads = engine::Advertising::of(world);
    return ads != nullptr ? &ads->mediationNetwork() : nullptr;
}

}  // namespace

float MaxAppLovinManager::retryDelaySeconds(int attempt) {
    // The delay doubles with each failure: attempt 1 gives 2 s, 3 gives 8 s, 6 gives 64 s, and 9
    // is clamped to 6 and also gives 64 s. The clamp also keeps the shift valid for negative or
    // very large counts.
    return static_cast<float>(1 << std::clamp(attempt, 0, kLongestBackOffPower));
}

void MaxAppLovinManager::onCreate() {
    // The order works whenever the earlier object's onDestroy runs. If it runs at once, it clears
    // `instance`, which is then set below; if it runs later, it sees that it is no longer the
    // instance and leaves the new manager's listener in place.
    if (MaxAppLovinManager* earlier = instance.get(); earlier != nullptr && earlier != this) {
        world().destroy(engine::ObjectHandle(earlier->gameObject()));
    }
    instance = this;
    unit_ = AdSettings::mediationVideoUnit().value_or("");
}

void MaxAppLovinManager::onStart() {
    engine::AdNetwork* network = mediation(world());
    if (network == nullptr) return;
    const engine::Handle<MaxAppLovinManager> self(this);
    // Done by each manager, before the `first` check, because the events must reach the current
    // one. The handle turns late events into nothing once the manager is gone.
    network->videos().setListener([self](const engine::VideoEvent& event) {
        if (MaxAppLovinManager* manager = self.get()) manager->onVideoEvent(event);
    });
    if (!first) return;
    first = false;
    engine::AdNetworkSetup setup;
    setup.sdkKey = AdSettings::mediationSdkKey().value_or("");
    if (auto device = AdSettings::testDevice()) setup.testDeviceIds.push_back(*device);
    network->initialize(setup, [] { engine::logInfo("mediation SDK initialised"); });
}

void MaxAppLovinManager::onDestroy() {
    // Only the current instance may remove the listener; a replaced manager would otherwise
    // silence its successor.
    if (instance.get() != this) return;
    instance.reset();
    if (engine::AdNetwork* network = mediation(world())) network->videos().setListener(nullptr);
}

void MaxAppLovinManager::LoadRewardedAd() {
    if (engine::AdNetwork* network = mediation(world())) network->videos().load(unit_);
}

bool MaxAppLovinManager::rewardedAdReady() const {
    engine::AdNetwork* network = mediation(world());
    return network != nullptr && network->videos().isReady(unit_);
}

bool MaxAppLovinManager::ShowAdAndAppLovin() {
    engine::AdNetwork* network = mediation(world());
    // False means that nothing was shown, whether for lack of a network or of a loaded video, so
    // the caller can turn to something else.
    if (network == nullptr || !network->videos().isReady(unit_)) return false;
    network->videos().show(unit_);
    return true;
}

void MaxAppLovinManager::COBA() {
    if (!ShowAdAndAppLovin()) engine::logInfo("not ready");
}

void MaxAppLovinManager::onVideoEvent(const engine::VideoEvent& event) {
    using Kind = engine::VideoEvent::Kind;
    switch (event.kind) {
        case Kind::Loaded:
            engine::logInfo("Rewarded ad loaded");
            rewardedRetryAttempt = 0;
            break;
        case Kind::LoadFailed: {
            // Counted before the delay is worked out, so the first failure waits 2 s and not 1.
            ++rewardedRetryAttempt;
            const float delay = retryDelaySeconds(rewardedRetryAttempt);
            engine::logInfo("Load failed: ", event.errorCode, "\nRetrying in ", delay, "s...");
            engine::logInfo("Rewarded ad failed to load with error code: ", event.errorCode);
            // Drops a retry that is still pending, so repeated failures leave one scheduled load
            // instead of several.
            cancelInvoke("LoadRewardedAd");
            invoke("LoadRewardedAd", delay, [this] { LoadRewardedAd(); });
            break;
        }
        case Kind::ShowFailed:
            engine::logInfo("Rewarded ad failed to display with error code: ", event.errorCode);
            // A video that could not be shown is over as well, so it reports the end just as
            // Closed does. No reward is granted on this path.
            rewards::videoEnded();
            LoadRewardedAd();
            break;
        case Kind::Opened: engine::logInfo("Rewarded ad displayed"); break;
        case Kind::Clicked: engine::logInfo("Rewarded ad clicked"); break;
        case Kind::Closed:
            engine::logInfo("Rewarded ad dismissed");
            rewards::videoEnded();
            break;
        // The reward depends on this event alone. Closed only reports the end, so a video
        // dismissed without a Rewarded event pays nothing.
        case Kind::Rewarded: rewards::grantMediationReward(); break;
        case Kind::RevenuePaid: engine::logInfo("Rewarded ad revenue paid"); break;
    }
}

}  // namespace game
