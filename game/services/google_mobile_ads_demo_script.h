// The rewarded-video controller of the lobby: the player's videos (the alert's "WatchAd" and
// the missions' "WatchAdMisi"), the automatic video after races, and the rewarded-video
// network's events (engine/sdk/advertising.h).
//
// Asking for a video (`UserChoseToWatchAd`): the mediation manager (MaxAppLovinManager), when
// there is one, loads its video; one second later its video is shown when ready ("Showing"),
// else the rewarded-video network's is loaded and, a second after that, shown when loaded,
// else "NO ADS TO SHOW" is logged and nothing is paid. A request while one runs is ignored.
//
// The automatic video, before the first frame: nothing within the first 30 s of the run
// ("Belum 30 second,s not load ad | from_game N"); after that ("sudah 30 second,load ad") a
// "from_game" above 1 (two races or more since the last automatic video) asks for a video 2 s
// later, marked "ads_from_play" so the rewarded-video network pays 200; "from_game" is then
// removed. Whichever network serves it, the mark goes when that video ends (rewards.h), so a
// later video the player asks for pays 500.
//
// The ad mission (`UserChoseToWatchAdMisiHarian`) is done only when a video's reward is
// granted; one closed early or none to show leaves it open.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class GoogleMobileAdsDemoScript : public engine::Component {
public:
    // Set when the process starts and cleared before every first frame; nothing reads it.
    static bool first;

    static constexpr float kRunSecondsBeforeAutomaticVideo = 30.0f;
    static constexpr float kAutomaticVideoDelay = 2.0f;
    static constexpr float kWaitForVideo = 1.0f;  // each network gets this long to have a video

    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

    void UserChoseToWatchAd();
    void ShowAdsAfterMinutes() { UserChoseToWatchAd(); }
    void UserChoseToWatchAdMisiHarian();

    bool videoRequestRunning() const { return requestRunning_; }

private:
    bool requestRunning_ = false;
    void listenToVideoNetwork();
    void startAutomaticVideo();
    engine::Routine delayedVideo();
    engine::Routine showVideo();
};

}  // namespace game
