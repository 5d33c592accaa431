// The desktop game services: the local player, its signature, its boards and achievements in
// the profile folder, and answers that always come on the main loop; and the fake's held
// look-ups, which the game's tests use to answer late.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdk/game_services_desktop.h"
#include "engine/sdk/game_services_fake.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

// Exercises the desktop game services through their callbacks, then the fake used by the game's
// tests. Requests queue their answers in PlatformEvents and nothing reaches a callback until
// deliver() runs, so each check follows the same order: ask, deliver, look. The fixture owns one
// profile folder and one event queue; building a second service on that folder stands for the next
// run of the game, and shows what was kept on disk. This struct holds one sign-in answer and
// starts as Failed, so an answer that never came cannot pass for success.
struct SignIn {
    SignInStatus status = SignInStatus::Failed;
    std::optional<GameServicesPlayer> player;
};

class DesktopGameServicesTest : public ::testing::Test {
protected:
    // Asks, checks that the callback has not run yet, then delivers. The callback writes to a
    // local by reference, so the delivery has to happen before this returns. If no answer arrives,
    // value_or gives the default Failed instead of reading an empty optional.
    SignIn signIn(DesktopGameServices& services, bool mayPrompt) {
        std::optional<SignIn> seen;
        services.authenticate(mayPrompt, [&seen](SignInStatus status, const std::optional<GameServicesPlayer>& player) {
            seen = SignIn{status, player};
        });
        EXPECT_FALSE(seen) << "the answer waits for the main loop";
        events.deliver();
        EXPECT_TRUE(seen);
        return seen.value_or(SignIn{});
    }
    // An empty list can mean a refused look-up or a board without scores; pass ok to tell them
    // apart. It is written inside the callback, so it keeps the caller's value if no answer is
    // delivered.
    std::vector<LeaderboardScore> scores(DesktopGameServices& services, const std::string& board, bool* ok = nullptr) {
        std::vector<LeaderboardScore> seen;
        services.loadScores(board, [&](bool answered, const std::vector<LeaderboardScore>& list) {
            if (ok) *ok = answered;
            seen = list;
        });
        events.deliver();
        return seen;
    }
    // Reads the key from disk as the service stored it. The extraction stops at whitespace, so a
    // trailing newline would not become part of the key, and a file that cannot be opened gives an
    // empty string.
    std::string key() const {
        std::ifstream in(DesktopGameServices::keyPath(folder.path()));
        std::string hex;
        in >> hex;
        return hex;
    }

    test::TempFolder folder;
    PlatformEvents events;
};

TEST_F(DesktopGameServicesTest, TheFirstInteractiveSignInMakesASignedPlayerThatLaterRunsFind) {
    std::string id;
    {
        DesktopGameServices services(events, folder.path(), "Budi");
        // This has to come before the interactive sign-in: once a player is stored in the folder,
        // a quiet sign-in succeeds, as the second run below shows.
        EXPECT_EQ(signIn(services, false).status, SignInStatus::Canceled) << "a quiet sign-in makes nobody";
        EXPECT_FALSE(services.localPlayer());
        const SignIn first = signIn(services, true);
        ASSERT_EQ(first.status, SignInStatus::Success);
        ASSERT_TRUE(first.player);
        id = first.player->id;
        EXPECT_EQ(first.player->name, "Budi");
        // The proof is computed again from the stored key and the player's email, which ties the
        // signature to the key file and not to something held in memory.
        EXPECT_EQ(first.player->proof, DesktopGameServices::signPlayer(key(), first.player->email));
        EXPECT_EQ(first.player->proof.size(), 64u);
    }
    struct stat info {};
    ASSERT_EQ(::stat(DesktopGameServices::keyPath(folder.path()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the key is the user's alone";

    // A different name is passed on purpose: the stored "Budi" has to win over "Other", and the id
    // has to stay the same.
    DesktopGameServices nextRun(events, folder.path(), "Other");
    EXPECT_FALSE(nextRun.localPlayer()) << "not signed in before the sign-in";
    const SignIn quiet = signIn(nextRun, false);
    ASSERT_EQ(quiet.status, SignInStatus::Success);
    EXPECT_EQ(quiet.player->id, id);
    EXPECT_EQ(quiet.player->name, "Budi");
}

TEST_F(DesktopGameServicesTest, DamagedOrMistypedFilesStartEmptyInsteadOfStoppingTheGame) {
    const std::string files = folder.file("game_services");
    // A board entry with `levels` of arrays under a member nobody reads: 3 levels of its own.
    auto boardNested = [](int levels) {
        // The root, "b" and "p" objects are the three outer levels, closed by the final braces.
        // With levels = 2 the member reads "x":[[0]] and the depth is 5; 29 gives 32, which is
        // still read, and 30 gives 33, which is refused.
        return R"({"b":{"p":{"name":"Budi","score":7,"x":)" + std::string(static_cast<std::size_t>(levels), '[') + "0" +
               std::string(static_cast<std::size_t>(levels), ']') + "}}}";
    };
    struct Case {
        const char* why;
        std::string player;
        std::string boards;
        std::size_t scores;
    };
    // The first case expects one score: an entry whose name and score have the wrong types still
    // counts as an entry. Refused or unreadable text gives an empty board.
    const Case cases[] = {
        {"members of the wrong type (reading one threw)", R"({"id":5,"name":["x"],"email":{"a":1}})",
         R"({"b":{"p":{"name":3,"score":"x"}}})", 1},
        {"at the depth limit: read", "{}", boardNested(29), 1},
        {"past the depth limit: refused", "{}", boardNested(30), 0},
        {"not JSON", "{", "]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from an empty folder, so files written by the sign-in of the case
        // before cannot affect it.
        std::filesystem::remove_all(files);
        std::filesystem::create_directories(files);
        test::writeFile(files + "/player.json", c.player);
        test::writeFile(files + "/leaderboards.json", c.boards);
        DesktopGameServices services(events, folder.path(), "Budi");
        // Prompting is allowed because none of these player files holds a usable player, and a
        // quiet sign-in makes nobody.
        ASSERT_EQ(signIn(services, true).status, SignInStatus::Success) << "boards are read for a signed-in player";
        EXPECT_EQ(scores(services, "b").size(), c.scores);
    }
}

TEST_F(DesktopGameServicesTest, AKeyOthersCanReadSignsNobody) {
    {
        DesktopGameServices services(events, folder.path(), "Budi");
        ASSERT_EQ(signIn(services, true).status, SignInStatus::Success);
    }
    ::chmod(DesktopGameServices::keyPath(folder.path()).c_str(), 0644);
    // A new service has to read the key from disk again. Even with prompting allowed it answers
    // Failed and does not replace the exposed key with a fresh one.
    DesktopGameServices services(events, folder.path(), "Budi");
    const SignIn refused = signIn(services, true);
    EXPECT_EQ(refused.status, SignInStatus::Failed);
    EXPECT_FALSE(refused.player);
    EXPECT_FALSE(services.localPlayer());
}

TEST_F(DesktopGameServicesTest, TheProofDependsOnTheKeyAndTheEmail) {
    // Repeated 'a' and 'b' are valid hex digits, so these are two well-formed but different keys;
    // "not-hex" below is not one.
    const std::string a(64, 'a'), b(64, 'b');
    EXPECT_EQ(DesktopGameServices::signPlayer(a, "x@players.local"), DesktopGameServices::signPlayer(a, "x@players.local"));
    EXPECT_NE(DesktopGameServices::signPlayer(a, "x@players.local"), DesktopGameServices::signPlayer(b, "x@players.local"));
    EXPECT_NE(DesktopGameServices::signPlayer(a, "x@players.local"), DesktopGameServices::signPlayer(a, "y@players.local"));
    EXPECT_EQ(DesktopGameServices::signPlayer("not-hex", "x@players.local"), "") << "no proof from a bad key";
}

TEST_F(DesktopGameServicesTest, TheBoardKeepsTheBestScoreAndRanksIt) {
    DesktopGameServices services(events, folder.path(), "Budi");
    // Starts as true so that the false checked below has to come from the callback.
    bool ok = true;
    EXPECT_TRUE(scores(services, "board", &ok).empty());
    EXPECT_FALSE(ok) << "no look-up before the sign-in";
    ASSERT_EQ(signIn(services, true).status, SignInStatus::Success);
    EXPECT_TRUE(scores(services, "board", &ok).empty());
    EXPECT_TRUE(ok) << "an empty board is an answer";
    std::vector<bool> reports;
    services.reportScore("board", 4500, [&](bool done) { reports.push_back(done); });
    // The lower score is still reported as true: the flag says the report was handled, not that
    // the board changed.
    services.reportScore("board", 3000, [&](bool done) { reports.push_back(done); });
    services.reportProgress("first-win", 100.0, [&](bool done) { reports.push_back(done); });
    events.deliver();
    EXPECT_EQ(reports, (std::vector<bool>{true, true, true}));
    const auto board = scores(services, "board");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 4500) << "a lower score does not replace the best";
    EXPECT_EQ(board[0].rank, 1);
    EXPECT_EQ(board[0].playerName, "Budi");

    std::optional<LeaderboardScreen> screen;
    std::vector<AchievementState> achievements;
    // The handlers are set before the show calls, and the screens reach them at the next delivery
    // like other answers.
    services.onLeaderboardScreen = [&](const LeaderboardScreen& shown) { screen = shown; };
    services.onAchievementsScreen = [&](const std::vector<AchievementState>& shown) { achievements = shown; };
    services.showLeaderboard("board");
    services.showAchievements();
    events.deliver();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->scores.size(), 1u);
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].id, "first-win");
    EXPECT_DOUBLE_EQ(achievements[0].percent, 100.0);

    DesktopGameServices nextRun(events, folder.path(), "Budi");
    ASSERT_EQ(signIn(nextRun, false).status, SignInStatus::Success);
    // at(0) throws on an empty board, so a lost score fails the test instead of reading past the
    // end.
    EXPECT_EQ(scores(nextRun, "board").at(0).score, 4500) << "kept in the profile folder";
}

TEST(FakeGameServices, HeldLookUpsAnswerWhenTheTestSays) {
    PlatformEvents events;
    FakeGameServices services(events);
    services.holdScores = true;
    services.scores = {{"p", "P", 10, 1}};
    std::vector<int> answered;
    // Records 1 plus the list size, so the single score set above gives 2. The second look-up
    // records 9, and {2, 9} then proves both the content and the order of the answers.
    services.loadScores("board", [&](bool, const std::vector<LeaderboardScore>& list) { answered.push_back(1 + static_cast<int>(list.size())); });
    services.loadScores("board", [&](bool, const std::vector<LeaderboardScore>&) { answered.push_back(9); });
    events.deliver();
    EXPECT_TRUE(answered.empty());
    // Returns how many held look-ups it released, here both. Releasing moves them to the event
    // queue, so a further deliver() is needed before the callbacks run.
    EXPECT_EQ(services.answerScores(), 2);
    EXPECT_TRUE(answered.empty()) << "even then, on the main loop";
    events.deliver();
    EXPECT_EQ(answered, (std::vector<int>{2, 9}));
}

}  // namespace
}  // namespace engine
