// The rewarded-video network's banner. See googleads.h.
#include "game/services/googleads.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/ad_settings.h"

namespace game {

// Runs before the first frame and does nothing in a world without advertising, which leaves
// bannerView null for onDestroy to test.
void googleads::onStart() {
    engine::Advertising* ads = engine::Advertising::of(world());
    if (ads == nullptr) return;
    engine::AdNetwork& network = ads->rewardedVideoNetwork();
    if (!network.initialized()) network.initialize({}, nullptr);
    bannerView = &network.banner();
    // Set before create and show, so a load that fails early is still logged. The listener
    // captures nothing and so does not depend on this component's lifetime.
    bannerView->setListener([](const engine::BannerEvent& event) {
        if (event.kind == engine::BannerEvent::Kind::LoadFailed) {
            engine::logInfo("HandleRewardedAdFailedToShow event received with message: ", event.message);
        }
    });
    bannerView->create(AdSettings::videoBannerUnit().value_or(""), {0.0f, 0.0f, 0.0f, 1.0f});
    bannerView->show();
}

void googleads::onDestroy() {
    // bannerView is a plain pointer into the network, so it is used only while the world still has
    // its advertising system.
    if (bannerView != nullptr && engine::Advertising::of(world()) != nullptr) bannerView->hide();
    bannerView = nullptr;
}

}  // namespace game
