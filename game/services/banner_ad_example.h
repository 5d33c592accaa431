// The showroom's banner, served by the mediation network (engine/sdk/advertising.h) along the
// top of the screen on a black, opaque background.
//
// The newest becomes `instance`; an earlier one's object is destroyed. Before its first frame
// it initialises the mediation network once per process (its own `first`), with the SDK key and
// the test device (ad_settings.h), making the banner when that completes; it logs "Banner ADS
// INIT" and shows the banner 1 second later ("Banner ADS invoked"). The banner goes when the
// component does (leaving the showroom any way); `CloseShowRoomAndADS` hides it and loads the
// lobby (scene 0).
#pragma once

#include "engine/core/component.h"

namespace game {

class BannerAdExample : public engine::Component {
public:
    static engine::Handle<BannerAdExample> instance;
    static bool first;

    static constexpr float kShowDelay = 1.0f;

    // Unread; kept with the ad formats this game does not show.
    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void CloseShowRoomAndADS();

    // Makes the banner (its events logged) at the top centre.
    static void createBanner(const engine::World& world);
};

}  // namespace game
