// What the rewards pay and say, and the two rewarded-video facts every video shares: whether
// the next reward completes the ad mission, and the automatic video's lower pay.
//
// Coins move only through the wallet (UTCP); the alerts are the title scene's (MenuManager).
// Without either the step is logged and skipped.
#pragma once

#include <string>

namespace game::rewards {

inline constexpr int kMissionCoins = 1000;
inline constexpr int kVideoCoins = 500;
inline constexpr int kAutomaticVideoCoins = 200;  // the video the lobby plays by itself after races

inline constexpr const char* kMissionPaid = "MANTAP , kamu dapat tambahan 1000 score/coin";
inline constexpr const char* kShareFailed = "GAGAL , Maaf kamu gagal share link";
inline constexpr const char* kVideoPaid = "GOOD , you got 500 score/coin";
inline constexpr const char* kAutomaticVideoPaid = "GOOD , you got 200 score/coin";

void credit(int coins);
void alertWithoutAds(const std::string& text);

// The reward of a video of the rewarded-video network: 200 coins when the automatic video
// marked it ("ads_from_play", then removed), else 500; the ad mission when one waits for it.
void grantVideoNetworkReward();
// The reward of a mediation video: always 500; the ad mission when one waits for it.
void grantMediationReward();

// The next reward completes the ad mission (mission 3); a video that ends without a reward
// leaves it open.
void awaitAdMission();
bool adMissionAwaited();
// A video is over (closed, failed to show, or none to show): the automatic video's mark and the
// awaited ad mission end with it, so neither carries over to a later video.
void videoEnded();

}  // namespace game::rewards
