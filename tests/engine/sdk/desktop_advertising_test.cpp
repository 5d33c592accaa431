// The desktop's house ads and banner: a show hands the screen to the presenter, the outcome
// comes back as events at the next frame in the order a network sends them, and a closed house
// ad pays nothing; the banner is a strip object that a hide (or a scene load) removes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/sdk/desktop_advertising.h"
#include "engine/sdk/platform_events.h"

namespace engine {
namespace {

using Kind = VideoEvent::Kind;

class DesktopAds : public ::testing::Test {
protected:
    void SetUp() override {
        world.addSystem(&events);
        world.addSystem(&ads);
        videos().setListener([this](const VideoEvent& event) { seen.push_back(event.kind); });
    }
    void TearDown() override {
        world.removeSystem(&ads);
        world.removeSystem(&events);
    }
    RewardedVideos& videos() { return ads.mediationNetwork().videos(); }
    void frame() { world.runFrame(0.025); }
    void loadAndShow() {
        videos().load("unit");
        frame();
        ASSERT_TRUE(videos().isReady("unit"));
        videos().show("unit");
    }

    World world;
    PlatformEvents events;
    DesktopAdvertising ads{world, events};
    std::vector<Kind> seen;
    Advertising::Finish finish;
};

TEST_F(DesktopAds, AHouseAdWatchedToTheEndRewardsThenClosesAndIsWatchedOnce) {
    ads.setPresenter([this](Advertising::Finish done) { finish = std::move(done); });
    loadAndShow();
    ASSERT_TRUE(finish) << "the presenter has the screen";
    EXPECT_FALSE(videos().isReady("unit")) << "a video is watched once";
    finish(true);
    finish(true);  // a second report changes nothing
    EXPECT_EQ(seen, std::vector<Kind>{Kind::Loaded}) << "nothing arrives inside the call";
    frame();
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::Loaded, Kind::Opened, Kind::Rewarded, Kind::Closed}));
}

TEST_F(DesktopAds, AHouseAdClosedEarlyOnlyCloses) {
    ads.setPresenter([this](Advertising::Finish done) { finish = std::move(done); });
    loadAndShow();
    finish(false);
    frame();
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::Loaded, Kind::Opened, Kind::Closed}));
}

TEST_F(DesktopAds, WithoutAPresenterOrAVideoAShowFails) {
    videos().show("unit");  // nothing loaded
    loadAndShow();          // loaded, but nobody draws the house ad
    frame();
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::ShowFailed, Kind::Loaded, Kind::ShowFailed}));
}

TEST_F(DesktopAds, TheBannerIsAStripThatHideAndSceneLoadsTakeAway) {
    Banners& banner = ads.mediationNetwork().banner();
    banner.create("unit", {0.0f, 0.0f, 0.0f, 1.0f});
    banner.show();
    EXPECT_TRUE(banner.showing());
    EXPECT_NE(world.find("AdBanner"), nullptr);
    banner.hide();
    frame();
    EXPECT_FALSE(banner.showing());
    EXPECT_EQ(world.find("AdBanner"), nullptr);

    world.registerScene(0, "empty", [](World&) {});
    banner.show();
    world.loadScene(0);
    frame();
    EXPECT_FALSE(banner.showing()) << "the scene that showed it is gone";
}

}  // namespace
}  // namespace engine
