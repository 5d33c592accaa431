// The game's use of the game services, on the scripted platform: sign-ins, the rank look-up
// that answers late, and the ids that come from the settings.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/game_services_fake.h"
#include "game/services/leaderboard_panel.h"
#include "game/services/playgameservices.h"

namespace game {
namespace {

// Runs Playgameservices against a scripted platform, whose fields decide how a sign-in, a score
// look-up or a report turns out and record what was asked of it. Answers reach the game during a
// frame, so a test makes a call, runs frames(1) and only then checks the result. The log is a
// process-wide singleton: its capture starts and stops with the fixture and gathers lines over the
// whole test.
class PlaygameservicesTest : public ::testing::Test {
protected:
    PlaygameservicesTest() {
        engine::Log::instance().startCapture();
        world.addSystem(&events);
        world.addSystem(&playGames);
    }
    ~PlaygameservicesTest() override { engine::Log::instance().stopCapture(); }
    bool logged(std::string_view text) const { return engine::Log::instance().capturedContains(text); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(0.025);
    }

    // The order counts: platform takes events and playGames takes platform. The world comes last
    // and so is destroyed first, while the systems added to it still exist.
    engine::PlatformEvents events;
    engine::FakeGameServices platform{events};
    Playgameservices playGames{platform, GameServicesIds{"board-1", "achievement-1"}};
    engine::World world;
};

TEST_F(PlaygameservicesTest, TheQuietSignInNeverPromptsAndOnlyLogs) {
    platform.signInStatus = engine::SignInStatus::Canceled;
    playGames.Initialize();
    frames(1);
    EXPECT_TRUE(logged("moskara_debug not success Canceled"));
    platform.signInStatus = engine::SignInStatus::Success;
    playGames.Initialize();
    frames(1);
    // One entry per Initialize call, and false both times: neither the canceled nor the successful
    // sign-in asked the player anything.
    EXPECT_EQ(platform.prompts, (std::vector<bool>{false, false}));
    EXPECT_TRUE(logged("moskara_debug email user rider@example.comusername Rider id  g-player-1"));
    EXPECT_FALSE(logged("proof-1")) << "the proof is a secret";
}

TEST_F(PlaygameservicesTest, TheRankIsZeroUntilALookUpHasFoundThePlayer) {
    platform.signInStatus = engine::SignInStatus::Success;
    playGames.InitializeFromButton({});
    frames(1);
    platform.holdScores = true;
    platform.scores = {{"g-player-1", "Rider", 7000, 6}};
    // This first call returns 0 and also starts the look-up that the held scores answer later.
    EXPECT_EQ(playGames.getCurrentUserRank(), 0) << "the scores load only after the call returned";
    platform.answerScores();
    frames(1);
    // 6 is the rank, the last value of the scripted entry, and not its score of 7000.
    EXPECT_EQ(playGames.getCurrentUserRank(), 6) << "the next call has the answer";

    PlaygameservicesTest::platform.scores = {{"someone", "Budi", 9000, 1}};
    platform.holdScores = false;
    // A second instance is needed because playGames already keeps rank 6. Its first 0 means no
    // answer yet, the second that the answer held only another player.
    Playgameservices fresh(platform, GameServicesIds{"board-1", ""});
    world.addSystem(&fresh);
    EXPECT_EQ(fresh.getCurrentUserRank(), 0);
    frames(1);
    EXPECT_EQ(fresh.getCurrentUserRank(), 0) << "a board without the player leaves the rank at 0";
    // `fresh` is a local that dies before the fixture's world, so it must be taken out of the
    // world first.
    world.removeSystem(&fresh);
}

TEST_F(PlaygameservicesTest, ReportsUseTheIdsOfTheSettings) {
    playGames.InitializeFromButton({});
    frames(1);
    playGames.postscoretoleaderboardDefault();
    playGames.achievementcompleted();
    frames(1);
    EXPECT_EQ(platform.reportedScores, (std::vector<std::pair<std::string, long long>>{{"board-1", 4500}}));
    EXPECT_EQ(platform.reportedProgress, (std::vector<std::pair<std::string, double>>{{"achievement-1", 100.0}}));
    EXPECT_TRUE(logged("successfully add score to leaderboard"));
    // The fake records a failed report too, so the score list grows to 2 here, and that is the
    // count expected after the calls without ids.
    platform.reportsSucceed = false;
    playGames.postscoretoleaderboardDefault();
    frames(1);
    EXPECT_TRUE(logged("not successfull"));

    // Never added to the world and no frame follows, so the checks cover what the three calls do
    // at once.
    Playgameservices unset(platform, GameServicesIds{});
    unset.postscoretoleaderboardDefault();
    unset.achievementcompleted();
    unset.showleaderboard();
    EXPECT_EQ(platform.reportedScores.size(), 2u) << "no id, nothing sent";
    EXPECT_EQ(platform.reportedProgress.size(), 1u);
    EXPECT_TRUE(platform.leaderboardsShown.empty());
    EXPECT_TRUE(logged("no leaderboard id set (leaderboard_id)"));
}

TEST(LeaderboardPanel, LinesOfTheDesktopScreens) {
    EXPECT_EQ(leaderboardLines({"b", {}}), "No scores yet.");
    // The line shows rank, name and score; the ids "b", "a" and "c" stay out, and no line break
    // follows the last entry.
    EXPECT_EQ(leaderboardLines({"b", {{"a", "Budi", 9000, 1}, {"c", "Sari", 4500, 2}}}), "1. Budi   9000\n2. Sari   4500");
    // 99.6 has to read 100: the value is rounded, where cutting off the fraction would give 99.
    EXPECT_EQ(achievementLines({{"first-win", 99.6}}), "first-win   100 %");
}

}  // namespace
}  // namespace game
