// The daily missions on the real title scene: which day a mission counts as done, the
// question's answer, the share reward and the ad mission, each paying once a day.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/services/fb_sdk.h"
#include "game/services/soal_harian.h"
#include "tests/game/services/rewards_fixture.h"

namespace game::test {
namespace {

// Works the panel through its buttons and shown texts, while the fixture supplies the date, the
// store and the fakes for sharing and videos.
class Missions : public RewardsFixture {
protected:
    // The store and the date must be set before this is called, since the entries shown reflect
    // them once the panel opens. It also starts the balance at the given coins, so tests can
    // compare balances outright.
    void openMissions(int coins = 0) {
        openLobby(coins);
        press("Misi");
        ASSERT_TRUE(shown("misi"));
    }
    // A mission shows either its entry or its done notice. For 2 these are "Misi2" and
    // "MisiSelesaiInfo2", and both or neither on show fails the test even when the caller only
    // wants the answer.
    bool missionDone(int number) const {
        const std::string index = std::to_string(number);
        EXPECT_NE(shown("Misi" + index), shown("MisiSelesaiInfo" + index)) << "entry " << index << " and its notice";
        return shown("MisiSelesaiInfo" + index);
    }
    // The answer to the question on show, worked out from its text as a player would.
    std::string rightAnswer() const {
        // sscanf returns how many numbers it filled in, so 2 means both factors were found. A text
        // of "3 * 4 = ?" gives "12".
        int a = 0, b = 0;
        EXPECT_EQ(std::sscanf(shownText("soal").c_str(), "%d * %d = ?", &a, &b), 2) << shownText("soal");
        return std::to_string(a * b);
    }
    // Types and presses as a player does, so the answer passes through the input field and the
    // button.
    void answer(const std::string& typed) {
        componentNamed<engine::InputField>(world, "jawaban").setText(typed);
        press("Jawab");
    }
};

TEST_F(Missions, AMissionIsDoneOnTheDateItWasDoneOnAndNoOther) {
    struct Case {
        const char* stored;
        CivilDate today;
        bool done;
        const char* why;
    };
    // Rows three to five all fall on the 7th, so a check of the day of the month alone would call
    // them done. Only the first row matches in year, month and day.
    const Case cases[] = {
        {"2026-12-07", {2026, 12, 7}, true, "done today"},
        {"2026-12-07", {2026, 12, 8}, false, "done yesterday: open again"},
        {"2026-12-07", {2027, 1, 7}, false, "the 7th of the next month is another day"},
        {"2026-12-07", {2027, 12, 7}, false, "so is the same date a year on"},
        {"07", {2026, 12, 7}, false, "an older profile's bare day of the month names no date"},
        {"", {2026, 12, 7}, false, "never done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All three missions get the same stored text, because each keeps its own key and must
        // apply the same date rule.
        store->writeText(keys::kMisi1, c.stored);
        store->writeText(keys::kMisi2, c.stored);
        store->writeText(keys::kMisi3, c.stored);
        today = c.today;
        openMissions();
        EXPECT_EQ(missionDone(1), c.done);
        EXPECT_EQ(missionDone(2), c.done);
        EXPECT_EQ(missionDone(3), c.done);
    }
}

TEST_F(Missions, TheRightAnswerPaysOnceADayAndTheKeysOutliveThePanel) {
    openMissions(0);
    // None of these may pass for any question drawn: no text, letters, a number with a tail, a
    // signed zero and a number too large.
    for (const char* wrong : {"", "abc", "12x", "-0", "100000"}) {
        SCOPED_TRACE(wrong);
        engine::Log::instance().startCapture();
        answer(wrong);
        EXPECT_TRUE(logged("salah"));
        EXPECT_EQ(balance(), 0);
        EXPECT_FALSE(missionDone(2));
    }
    // Five wrong answers came before this one and the reward is still the full 1000, so a wrong
    // answer costs nothing and does not close the question.
    answer(rightAnswer());
    EXPECT_TRUE(logged("benar"));
    EXPECT_EQ(balance(), 1000);
    EXPECT_TRUE(missionDone(2));
    EXPECT_EQ(store->readText(keys::kMisi2), "2026-12-07");
    EXPECT_EQ(alertText(), rewards::kMissionPaid);

    // The lobby is made again after a race: the mission stays done and cannot pay again.
    world.loadScene(0);
    frames(0.75);
    press("Misi");
    EXPECT_TRUE(missionDone(2)) << "making the panel again must not forget the day";
    SoalHarian::instance->Jawab();  // even the answer button reached by other means
    EXPECT_EQ(balance(), 1000);

    // The next day the question pays again.
    today = {2026, 12, 8};
    // The date moves before the scene is loaded again, so the new panel meets a stored 2026-12-07
    // on the 8th and opens the mission. The second payment makes 1000 + 1000 = 2000.
    world.loadScene(0);
    frames(0.75);
    press("Misi");
    EXPECT_FALSE(missionDone(2));
    answer(rightAnswer());
    EXPECT_EQ(balance(), 2000);
}

TEST_F(Missions, TheQuestionStaysInItsRange) {
    openMissions();
    // The factors are drawn at random, so many reloads are needed to give a bound that is off by
    // one a chance to show. Both ends of each range are allowed.
    for (int draw = 0; draw < 200; ++draw) {
        world.loadScene(0);
        frames(0.75);
        press("Misi");
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(shownText("soal").c_str(), "%d * %d = ?", &a, &b), 2);
        ASSERT_GE(a, SoalHarian::kLowestA);
        ASSERT_LE(a, SoalHarian::kHighestA);
        ASSERT_GE(b, SoalHarian::kLowestB);
        ASSERT_LE(b, SoalHarian::kHighestB);
    }
}

TEST_F(Missions, TheShareRewardPaysOnlyForAShareThatWasMade) {
    struct Case {
        engine::ShareResult result;
        int paid;
        bool done;
        const char* alert;
        const char* why;
    };
    // Only a result that is not cancelled, has no error and carries no post identifier pays. The
    // last row is neither cancelled nor failed, and yet it pays nothing and raises no alert.
    const Case cases[] = {
        {{}, 1000, true, rewards::kMissionPaid, "shared"},
        {{true, "", ""}, 0, false, rewards::kShareFailed, "cancelled by the player"},
        {{false, "network down", ""}, 0, false, rewards::kShareFailed, "failed"},
        {{false, "", "post-17"}, 0, false, "", "a post identifier: logged, nothing paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The first row pays and stores today's date. Without removing it the later rows would
        // find the mission already done.
        store->remove(keys::kMisi1);
        sharing.answer = c.result;
        openMissions(0);
        // Clears the message of the row before, so the empty alert expected in the last row means
        // that none was raised.
        MessageAlertHandler::Instance->SetMessage("");
        press("ShareLink");
        frames(0.1);
        EXPECT_EQ(balance(), c.paid);
        EXPECT_EQ(missionDone(1), c.done);
        EXPECT_EQ(alertText(), c.alert);
    }
    ASSERT_FALSE(sharing.shared.empty());
    EXPECT_EQ(sharing.shared.back().title, FBsdk::kShareTitle);
    EXPECT_EQ(sharing.shared.back().description, "");
}

TEST_F(Missions, ASecondShareTheSameDayPaysNothing) {
    openMissions(0);
    press("ShareLink");
    frames(0.1);
    // The first share must have paid, or a balance that stays at 1000 below would say nothing
    // about the second.
    ASSERT_EQ(balance(), 1000);
    // The share button is hidden with its entry; the component's own call must not pay twice.
    ASSERT_TRUE(missionDone(1));
    for (FBsdk* share : findAllComponentsInScene<FBsdk>(world)) share->ShareLink();
    frames(0.1);
    EXPECT_EQ(balance(), 1000);
    EXPECT_TRUE(missionDone(1));
}

TEST_F(Missions, TheGameIsPausedWhileTheSharingScreensCoverIt) {
    sharing.hidesGame = true;
    openMissions(0);
    click(world, "ShareLink");
    // Frames are run singly here because the pause lasts for just one of them: the time scale is 0
    // after the first and back at 1 after the second, with the reward paid.
    world.runFrame(kFrame);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(logged("FBSDK timeScale 0"));
    world.runFrame(kFrame);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(balance(), 1000);
}

TEST_F(Missions, TheAdMissionIsDoneWhenTheVideoPaysNotWhenItIsAskedFor) {
    struct Case {
        engine::FakeVideos::Show answer;
        int paid;
        bool done;
        const char* why;
    };
    const Case cases[] = {
        {engine::FakeVideos::Show::Watched, 500, true, "watched to the end"},
        {engine::FakeVideos::Show::ClosedEarly, 0, false, "closed early: no reward, mission open"},
        {engine::FakeVideos::Show::Fails, 0, false, "the video failed to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The watched video stores the date, which would leave the mission done for the two rows
        // after it.
        store->remove(keys::kMisi3);
        ads.mediation.fakeVideos.showAnswer = c.answer;
        openMissions(0);
        press("WatchAdMisi");
        // Looked at before more frames run, while the request has no outcome yet. The 1.5 seconds
        // that follow let the fake video give its answer.
        EXPECT_FALSE(missionDone(3)) << "not while the video is only asked for";
        frames(1.5);
        EXPECT_EQ(balance(), c.paid);
        EXPECT_EQ(missionDone(3), c.done);
        EXPECT_EQ(store->has(keys::kMisi3), c.done);
    }
}

TEST_F(Missions, NoVideoToShowLeavesTheAdMissionOpen) {
    // Both video sources are silenced, so neither can step in for the other.
    ads.mediation.fakeVideos.loadAnswersAtAll = false;
    ads.video.fakeVideos.loadAnswersAtAll = false;
    openMissions(0);
    press("WatchAdMisi");
    frames(2.5);
    EXPECT_TRUE(logged("NO ADS TO SHOW"));
    EXPECT_FALSE(missionDone(3));
    EXPECT_EQ(balance(), 0);
    // A later video the player asks for outside the missions does not complete it either.
    ads.video.fakeVideos.loadAnswersAtAll = true;
    // The request made above never got its video. If it were still remembered, the reward granted
    // next would be taken for it and the mission's key would be written.
    press("Lobby");
    rewards::grantVideoNetworkReward();
    EXPECT_FALSE(store->has(keys::kMisi3));
}

}  // namespace
}  // namespace game::test
