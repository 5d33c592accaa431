// The mediation network's rewarded videos (engine/sdk/advertising.h), tried before the
// rewarded-video network.
//
// The newest manager becomes `instance`; an earlier one's object is destroyed. Before its
// first frame it listens to the mediation network's videos and, once per process (`first`),
// initialises the network with the SDK key and the test device (ad_settings.h). No video is
// loaded until one is asked for (`LoadRewardedAd`). A failed load is tried again after 2, 4,
// 8, 16, 32 s, then every 64 s (game time), until one loads, which starts the count afresh; a
// video that fails to show is loaded again at once. A watched video pays 500 (rewards.h).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/sdk/advertising.h"

namespace game {

class MaxAppLovinManager : public engine::Component {
public:
    static engine::Handle<MaxAppLovinManager> instance;
    static bool first;  // the mediation network is still to be initialised by a manager

    static constexpr int kLongestBackOffPower = 6;  // 2^6 = 64 s

    int rewardedRetryAttempt = 0;  // failed loads in a row
    // Unread; kept with the ad formats this game does not show.
    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    // The wait before loading again after `attempt` failed loads in a row (1, 2, ...).
    static float retryDelaySeconds(int attempt);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void LoadRewardedAd();
    bool rewardedAdReady() const;
    // Shows the video when it is ready; whether it showed one.
    bool ShowAdAndAppLovin();
    // A test button: shows the video when ready, else logs "not ready".
    void COBA();

private:
    std::string unit_;
    void onVideoEvent(const engine::VideoEvent& event);
};

}  // namespace game
