// Rewarded videos on the real title scene with both networks faked: the automatic video after
// races, what each network pays, the mediation network's back-off, and the showroom banner.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/services/banner_ad_example.h"
#include "game/services/google_mobile_ads_demo_script.h"
#include "game/services/max_app_lovin_manager.h"
#include "tests/game/services/rewards_fixture.h"

namespace game::test {
namespace {

using Show = engine::FakeVideos::Show;

// Plays rewarded videos through the title scene's own buttons and timers, with a fake behind each
// of the two networks. The mediation network goes first, and the video network serves when the
// first has no video or no manager. A test scripts both fakes, opens the lobby, runs enough frames
// for the waits to pass and reads the balance from the profile store. In `loadAnswers` 204 is a
// failed load and 0 a good one; with the list empty, loads succeed.
class RewardedVideos : public RewardsFixture {
protected:
    engine::FakeVideos& mediationVideos() { return ads.mediation.fakeVideos; }
    engine::FakeVideos& networkVideos() { return ads.video.fakeVideos; }
    // The player's own request: the refusal's alert (the betting area wants 7000) and its WATCH AD.
    void askForVideo() {
        // Works only while the balance is under 7000, as it is in the tests that call it;
        // otherwise there is no refusal and no WATCH AD to press.
        press("ShowAreaTaruhan");
        ASSERT_TRUE(shown("pesanalert"));
        press("WatchAd");
    }
};

TEST_F(RewardedVideos, TheAutomaticVideoComesAfterTwoRacesOnceTheRunIsPast30Seconds) {
    struct Case {
        float runSeconds;
        std::optional<int> fromGame;  // the races counted since the last automatic video
        bool video;
        const char* why;
    };
    const Case cases[] = {
        {20.0f, 2, false, "within the run's first 30 s, whatever the count"},
        {31.0f, std::nullopt, false, "no race since the last one"},
        {31.0f, 1, false, "one race only"},
        {31.0f, 2, true, "two races or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one fixture, so the recorded shows and the race count are set anew;
        // otherwise a video or count from an earlier case would decide the next.
        mediationVideos().shows.clear();
        if (c.fromGame) store->writeInt(keys::kFromGame, *c.fromGame);
        else store->remove(keys::kFromGame);
        openLobby(1500, c.runSeconds);
        // Covers the delay before the automatic video plus twice the wait for a video, so an empty
        // list means that none was due, not that it was still to come.
        frames(GoogleMobileAdsDemoScript::kAutomaticVideoDelay + 2 * GoogleMobileAdsDemoScript::kWaitForVideo);
        EXPECT_EQ(!mediationVideos().shows.empty(), c.video);
        // With 2 races at 20 s the count must survive for a later chance; with 2 races at 31 s the
        // video uses it up.
        EXPECT_EQ(store->has(keys::kFromGame), c.fromGame.has_value() && !c.video) << "removed after the video only";
    }
}

TEST_F(RewardedVideos, TheAutomaticVideoPays200OnlyForItselfWhicheverNetworkServesIt) {
    struct Case {
        bool mediationServesIt;
        int automaticPays;
        const char* why;
    };
    const Case cases[] = {
        {false, 200, "the video network serves the automatic video at its lower pay"},
        {true, 500, "the mediation network always pays 500, and its mark must go with the video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // An empty script lets the mediation network load and serve; a single 204 makes its first
        // load fail, so the automatic video falls to the other network.
        mediationVideos().loadAnswers.assign(c.mediationServesIt ? 0 : 1, 204);
        // Two races and a run of 40 s meet both conditions for the automatic video, so it starts
        // without a press.
        store->writeInt(keys::kFromGame, 2);
        openLobby(0, 40.0f);
        frames(GoogleMobileAdsDemoScript::kAutomaticVideoDelay + 2 * GoogleMobileAdsDemoScript::kWaitForVideo + 0.2);
        EXPECT_EQ(balance(), c.automaticPays);
        EXPECT_FALSE(store->has(keys::kAdsFromPlay)) << "the automatic video's mark outlived it";

        // The player's next video, served by the video network (the mediation network has none).
        mediationVideos().loadAnswers.assign(50, 204);
        press("CloseAlertWithoutAds");
        askForVideo();
        frames(2 * GoogleMobileAdsDemoScript::kWaitForVideo + 0.2);
        // Ends at 200 + 500 = 700 or 500 + 500 = 1000. Had the automatic video's mark stayed, the
        // second video would have added only 200 on the video network.
        EXPECT_EQ(balance(), c.automaticPays + 500) << "a video the player chose pays 500";
        EXPECT_EQ(alertText(), rewards::kVideoPaid);
        store->writeInt(keys::kScore, 0);
    }
}

TEST_F(RewardedVideos, AMarkLeftByARunThatEndedMidVideoDoesNotCutTheNextPay) {
    // Written before the lobby opens, as if left by an earlier run. The video network is made to
    // serve because it is the one that pays less under the mark: 200 instead of the 500 expected.
    store->writeText(keys::kAdsFromPlay, "true");
    mediationVideos().loadAnswers.assign(50, 204);  // the video network serves
    openLobby(0);
    askForVideo();
    frames(2 * GoogleMobileAdsDemoScript::kWaitForVideo + 0.2);
    EXPECT_EQ(balance(), 500);
}

TEST_F(RewardedVideos, AVideoClosedEarlyPaysNothing) {
    struct Case {
        bool mediation;
        const char* why;
    };
    for (const Case& c : {Case{true, "the mediation network's"}, Case{false, "the video network's"}}) {
        SCOPED_TRACE(c.why);
        // No failures let the mediation network serve; 50 are more than this case uses up, so its
        // retries fail too and the video network stays in charge.
        mediationVideos().loadAnswers.assign(c.mediation ? 0 : 50, 204);
        mediationVideos().showAnswer = Show::ClosedEarly;
        networkVideos().showAnswer = Show::ClosedEarly;
        openLobby(0);
        askForVideo();
        frames(2 * GoogleMobileAdsDemoScript::kWaitForVideo + 0.2);
        // Proves that the intended network did show a video, so the balance of 0 comes from
        // closing it early and not from a video that never ran.
        EXPECT_EQ((c.mediation ? mediationVideos() : networkVideos()).shows.size(), 1u);
        EXPECT_EQ(balance(), 0);
        EXPECT_TRUE(shown("pesanalert")) << "the alert stays, with its way back";
        mediationVideos().shows.clear();
        networkVideos().shows.clear();
    }
}

TEST_F(RewardedVideos, WithoutAMediationManagerTheVideoNetworkServes) {
    openLobby(0);
    // The manager comes with the title scene, so it can be destroyed only after the lobby is open.
    // The static handle then reads as false, which is the state under test.
    world.destroy(*MaxAppLovinManager::instance);
    ASSERT_FALSE(MaxAppLovinManager::instance);
    askForVideo();
    frames(2 * GoogleMobileAdsDemoScript::kWaitForVideo + 0.2);
    EXPECT_EQ(networkVideos().shows.size(), 1u);
    EXPECT_EQ(balance(), 500);
}

TEST_F(RewardedVideos, NoVideoOnEitherNetworkPaysNothingAndSaysSo) {
    // Unlike a 204, which is an answer, this leaves the loads without one, so the wait itself has
    // to run out before the game gives up.
    mediationVideos().loadAnswersAtAll = false;
    networkVideos().loadAnswersAtAll = false;
    openLobby(0);
    askForVideo();
    frames(2 * GoogleMobileAdsDemoScript::kWaitForVideo + 0.2);
    EXPECT_TRUE(logged("NO ADS TO SHOW"));
    EXPECT_EQ(balance(), 0);
}

TEST_F(RewardedVideos, FailedMediationLoadsBackOffTo64SecondsAndALoadStartsTheCountAgain) {
    // Eight failures, one success, then two more failures: the first 204 of the last pair answers
    // the load asked for by hand, the second its retry.
    mediationVideos().loadAnswers.assign(8, 204);
    mediationVideos().loadAnswers.push_back(0);
    mediationVideos().loadAnswers.insert(mediationVideos().loadAnswers.end(), {204, 204});
    openLobby(1500);
    MaxAppLovinManager::instance->LoadRewardedAd();
    // The first load and each retry: 8 failures wait 2, 4, 8, 16, 32 s and then 64 s each.
    const std::vector<double> waits = {2, 4, 8, 16, 32, 64, 64, 64};
    std::vector<double> times;
    std::size_t seen = 0;
    // The waits add up to 254 s, so the 600 s limit only ends the loop when retries stop coming.
    // Nine times are needed for eight gaps.
    while (world.time().time < 600.0 && times.size() < waits.size() + 1) {
        world.runFrame(kFrame);
        // A retry shows up as a longer list of loads, and its time is that of the first frame that
        // sees it.
        if (mediationVideos().loads.size() != seen) {
            seen = mediationVideos().loads.size();
            times.push_back(world.time().time);
        }
    }
    // Must be an ASSERT, as the loop below reads times[i + 1] up to index 8.
    ASSERT_GT(times.size(), waits.size());
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // A frame lasts 0.025 s, so 0.06 allows for a timer firing a frame or two late.
        EXPECT_NEAR(times[i + 1] - times[i], waits[i], 0.06) << "after failure " << i + 1;
    }
    frames(0.1);
    EXPECT_EQ(MaxAppLovinManager::instance->rewardedRetryAttempt, 0) << "the ninth load succeeded";
    MaxAppLovinManager::instance->LoadRewardedAd();  // asked again later: the count starts at 1
    frames(0.1);
    EXPECT_EQ(MaxAppLovinManager::instance->rewardedRetryAttempt, 1);
    const double failedAt = world.time().time;
    const std::size_t loads = mediationVideos().loads.size();
    while (mediationVideos().loads.size() == loads) world.runFrame(kFrame);
    // `failedAt` is read 0.1 s after the load was asked for, so about 1.9 s of the 2 s wait is
    // left to measure; the tolerance of 0.15 covers that.
    EXPECT_NEAR(world.time().time - failedAt, 2.0, 0.15);
}

TEST_F(RewardedVideos, TheShowroomBannerShowsASecondAfterItStartsAndGoesWithIt) {
    engine::ObjectHandle room;
    {
        // The inner block closes the build scope before the first frame runs.
        engine::World::BuildScope scope(world);
        room = world.createObject("ShowroomControllers");
        room->addComponent<BannerAdExample>();
    }
    frames(0.5);
    EXPECT_EQ(ads.mediation.setups.size(), 1u) << "the mediation network is started once";
    EXPECT_EQ(ads.mediation.fakeBanner.created.size(), 1u);
    const std::array<float, 4> opaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(ads.mediation.fakeBanner.background, opaqueBlack);
    EXPECT_FALSE(ads.mediation.fakeBanner.showing());
    // Brings the total to 1.1 s, just past the second after which the banner, created but hidden
    // at 0.5 s, has to show.
    frames(0.6);
    EXPECT_TRUE(ads.mediation.fakeBanner.showing());
    world.destroy(room);
    // No frame runs after the destroy, so the banner has to be hidden by the destruction itself
    // and not by a later update.
    EXPECT_FALSE(ads.mediation.fakeBanner.showing()) << "leaving the showroom takes the banner away";
}

}  // namespace
}  // namespace game::test
