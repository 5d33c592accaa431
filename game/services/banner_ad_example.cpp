// The showroom's banner. See banner_ad_example.h.
#include "game/services/banner_ad_example.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/advertising.h"
#include "game/profile/race_mode.h"
#include "game/services/ad_settings.h"

namespace game {

// Puts up a banner through the mediation network and takes it down with its component. The first
// `onStart` that finds advertising initialises the network and leaves `createBanner` to the
// completion callback; later ones call it directly. Either way a delayed call shows the banner,
// and `onDestroy` or `CloseShowRoomAndADS` hides it. `instance` and `first` are static, so they
// carry over from one showroom to the next.
engine::Handle<BannerAdExample> BannerAdExample::instance;
bool BannerAdExample::first = true;

namespace {

// Null when the world has no advertising, so each caller tests it before use.
engine::Banners* mediationBanner(const engine::World& world) {
    engine::Advertising* ads = engine::Advertising::of(world);
    return ads != nullptr ? &ads->mediationNetwork().banner() : nullptr;
}

void onBannerEvent(const engine::BannerEvent& event) {
    using Kind = engine::BannerEvent::Kind;
    switch (event.kind) {
        case Kind::Loaded: engine::logInfo("Banner ad loaded"); break;
        case Kind::LoadFailed: engine::logInfo("Banner ad failed to load with error code: ", event.errorCode); break;
        case Kind::Clicked: engine::logInfo("Banner ad clicked"); break;
        case Kind::RevenuePaid: engine::logInfo("Banner ad revenue paid"); break;
    }
}

}  // namespace

void BannerAdExample::createBanner(const engine::World& world) {
    engine::Banners* banner = mediationBanner(world);
    if (banner == nullptr) return;
    // Set before `create`, so the listener is in place for whatever the new banner reports.
    banner->setListener(onBannerEvent);
    banner->create(AdSettings::mediationBannerUnit().value_or(""), {0.0f, 0.0f, 0.0f, 1.0f});
}

void BannerAdExample::onCreate() {
    if (BannerAdExample* earlier = instance.get(); earlier != nullptr && earlier != this) {
        world().destroy(engine::ObjectHandle(earlier->gameObject()));
    }
    instance = this;
}

void BannerAdExample::onStart() {
    engine::Advertising* ads = engine::Advertising::of(world());
    if (ads == nullptr) return;
    if (first) {
        engine::AdNetworkSetup setup;
        setup.sdkKey = AdSettings::mediationSdkKey().value_or("");
        if (auto device = AdSettings::testDevice()) setup.testDeviceIds.push_back(*device);
        // The callback holds the world and not this component, so it needs only the world to be
        // alive when initialisation completes.
        const engine::World* game = &world();
        ads->mediationNetwork().initialize(setup, [game] { createBanner(*game); });
    } else {
        createBanner(world());  // the network runs already: a banner for this showroom
    }
    // Reached only with advertising present: a world without it returns above and leaves the
    // initialisation to a later showroom.
    first = false;
    engine::logInfo("Banner ADS INIT");
    invoke("ShowBanner", kShowDelay, [this] {
        engine::logInfo("Banner ADS invoked");
        if (engine::Banners* banner = mediationBanner(world())) banner->show();
    });
}

void BannerAdExample::onDestroy() {
    // A replaced component is destroyed after the newer one took `instance`; the test keeps it
    // from clearing the newer one's handle.
    if (instance.get() == this) instance.reset();
    if (engine::Banners* banner = mediationBanner(world())) banner->hide();
}

void BannerAdExample::CloseShowRoomAndADS() {
    if (engine::Banners* banner = mediationBanner(world())) banner->hide();
    world().loadScene(kLobbySceneNumber);
}

}  // namespace game
