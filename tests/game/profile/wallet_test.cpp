// The wallet: credits and debits through UTCP.SendMessage, and where the balance shows.
#include <climits>

#include "game/profile/offline_profile.h"

#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

using WalletTest = ProfileFixture;

// A first argument of 0 makes the message a debit, any other id a credit. Each row starts with
// store and record at the same balance, so all three places must have moved by the same amount
// afterwards.
TEST_F(WalletTest, CreditsAndDebitsMoveTheStoredBalanceTheRecordAndTheTitle) {
    struct Case {
        const char* why;
        int balance;
        int userWin;
        int amount;
        int expected;
        int winRace;
        const char* line;
    };
    // The order of the rows matters for win_race: the credit leaves it at 1 and the loop never
    // writes it, so the last row also shows that it is back at 0 after a debit.
    const Case cases[] = {
        {"a debit past zero leaves a negative balance: no floor", 300, 0, 500, -200, 0, "score deduct 500"},
        {"a credit adds the amount", 1500, kOfflineUserId, 1000, 2500, 1, "score add 1000"},
        {"a debit to exactly zero", 500, 0, 500, 0, 0, "score deduct 500"},
    };
    TitleInfo& title = addTitleScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Log::instance().startCapture();
        store->writeInt("score", c.balance);
        Launcher::SetPlayer(PlayerInfo(kOfflineUserId, " Budi", c.balance));
        wallet().SendMessage(c.userWin, c.amount, c.userWin == 0 ? kOfflineUserId : 0);
        EXPECT_EQ(store->readInt("score"), c.expected);
        EXPECT_EQ(store->readInt("win_race"), c.winRace);
        EXPECT_EQ(Launcher::getPlayer().score, c.expected);
        EXPECT_EQ(title.scoreText, std::to_string(c.expected));
        EXPECT_TRUE(logged(c.line));
        EXPECT_TRUE(logged("score now  " + std::to_string(c.expected)));
        EXPECT_TRUE(logged("UTCP SendMessage disabled, due to offline"));
    }
}

// INT_MAX - 10 plus 1000 would pass the limit by 990 and must stop at INT_MAX; the debit from
// INT_MIN + 10 must stop at INT_MIN. Plain int arithmetic would overflow here, which is undefined
// in C++.
TEST_F(WalletTest, ABalanceSaturatesInsteadOfWrappingToTheOtherSign) {
    store->writeInt("score", INT_MAX - 10);
    wallet().SendMessage(1, 1000, 0);
    EXPECT_EQ(store->readInt("score"), INT_MAX);
    store->writeInt("score", INT_MIN + 10);
    wallet().SendMessage(0, 1000, 1);
    EXPECT_EQ(store->readInt("score"), INT_MIN);
}

// The store is written before the launcher is needed, so 100 + 50 = 150 is kept although the rest
// fails. The exception is caught inside SendMessage and logged, and the closing "disabled" line is
// never reached.
TEST_F(WalletTest, WithoutALauncherTheBalanceIsWrittenAndTheFailureLogged) {
    world.destroy(engine::ObjectHandle(Launcher::instance->gameObject()));
    ASSERT_TRUE(Launcher::instance.empty());
    store->writeInt("score", 100);
    wallet().SendMessage(1, 50, 0);
    EXPECT_EQ(store->readInt("score"), 150);
    EXPECT_TRUE(logged("On client connect exception "));
    EXPECT_FALSE(logged("UTCP SendMessage disabled"));
}

// Unlike JoinGame, neither SetPlayer nor SendMessage throws when no title exists: 700 - 200 leaves
// 500 in the record.
TEST_F(WalletTest, WithoutATitleScreenOnlyTheRecordFollows) {
    store->writeInt("score", 700);
    Launcher::SetPlayer(PlayerInfo(5, "Sari", 700));
    EXPECT_TRUE(logged("TitleInfo.Instance == null"));
    wallet().SendMessage(0, 200, 5);
    EXPECT_EQ(Launcher::getPlayer().score, 500);
}

// The rule is the reverse of the launcher's: the first wallet stays and the newcomer goes.
// Instance never points to the second one, not even before the frame ends and removes it.
TEST_F(WalletTest, ASecondWalletRemovesItselfAndTheFirstSurvivesSceneLoads) {
    UTCP* first = UTCP::Instance.get();
    ASSERT_NE(first, nullptr);
    world.createObject("UTCP again").addComponent<UTCP>();
    EXPECT_EQ(UTCP::Instance.get(), first);
    world.runFrame(0.025);  // the removal is deferred to the end of the frame
    EXPECT_TRUE(world.find("UTCP again").empty());

    registerScenes(world);
    world.loadScene(kTitleScene);
    EXPECT_EQ(UTCP::Instance.get(), first);
}

}  // namespace
}  // namespace game::test
