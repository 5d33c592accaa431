// The share reward. See fb_sdk.h.
#include "game/services/fb_sdk.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/sharing.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/services/mission_day.h"
#include "game/services/rewards.h"
#include "game/services/soal_harian.h"
#include "game/services/system_browser.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Turns a press of the share button into a once-a-day coin reward. `onCreate` binds the button and
// starts the sharing platform; `ShareLink` starts it again if needed, sends the request and leaves
// the outcome to a callback. That callback sorts the result, checks the stored mission day, and
// only then marks the mission and credits the coins.
void FBsdk::onCreate() {
    // The button holds a handle, so a press after this component is gone finds null and does
    // nothing.
    const engine::Handle<FBsdk> self(this);
    bindButtons(world(), "ShareLink", [self] {
        if (FBsdk* share = self.get()) share->ShareLink();
    });
    startPlatform();
}

void FBsdk::startPlatform() {
    engine::Sharing* sharing = engine::Sharing::of(world());
    if (sharing == nullptr) return;
    if (sharing->isInitialized()) {
        sharing->activateApp();
        return;
    }
    // Both callbacks hold the world instead of this component, because they can run after
    // `startPlatform` has returned.
    engine::World* game = &world();
    sharing->initialize(
        [game] {
            engine::Sharing* platform = engine::Sharing::of(*game);
            if (platform != nullptr && platform->isInitialized()) {
                platform->activateApp();
            } else {
                engine::logWarning("sharing: the platform failed to initialise");
            }
        },
        [game](bool hidden) {
            game->time().timeScale = hidden ? 0.0f : 1.0f;
            engine::logInfo(hidden ? "FBSDK timeScale 0" : "FBSDK timeScale 1");
        });
}

void FBsdk::ShareLink() {
    engine::Sharing* sharing = engine::Sharing::of(world());
    if (sharing == nullptr) {
        engine::logWarning("ShareLink: no sharing on this platform");
        return;
    }
    // Run on each share: an initialised platform is reported activated again, and one that isn't
    // gets another attempt at initialisation.
    startPlatform();
    engine::ShareLinkRequest request;
    // Only a web address goes out; an unset or odd setting shares the title alone.
    if (SystemBrowser::acceptable(storePage)) request.contentUrl = storePage;
    request.title = kShareTitle;
    sharing->shareLink(request, [](const engine::ShareResult& result) {
        // The order decides the outcome: a cancel or error wins over a post identifier, and only a
        // result with none of the three goes on to the reward.
        if (result.cancelled || !result.error.empty()) {
            engine::logInfo("ShareLink Error: ", result.error);
            rewards::alertWithoutAds(rewards::kShareFailed);
            return;
        }
        if (!result.postId.empty()) {
            engine::logInfo(result.postId);
            return;
        }
        engine::logInfo("ShareLink success!");
        auto& store = engine::profileStore();
        if (doneToday(store.readText(keys::kMisi1))) {  // shared already today: it pays once a day
            engine::logInfo("misi1 sudah selesai hari ini");
            return;
        }
        // The day is stored before the coins are credited, so a second share today stops at the
        // check above.
        store.writeText(keys::kMisi1, missionDayText(missionToday()));
        // The missions panel may not be open; the reward doesn't depend on it.
        if (SoalHarian* panel = SoalHarian::instance.get()) panel->HideMisi1();
        rewards::credit(rewards::kMissionCoins);
        rewards::alertWithoutAds(rewards::kMissionPaid);
    });
}

}  // namespace game
