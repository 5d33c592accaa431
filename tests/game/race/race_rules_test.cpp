// The race rules on real physics: the countdown and its lights, false starts by mode, the first
// finisher winning, the result and the coins, and the cases of practice and a crash.
#include "engine/core/log.h"
#include "game/match/room_manager.h"
#include "game/profile/race_outcome.h"
#include "game/race/driver_controls.h"
#include "game/race/race_display.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

// Holds what a race needs around its motorcycles: the room manager that follows the match, the
// lights, the result screen and the stopwatch. The motorcycles come from racer, and time moves
// when a test calls seconds.
class RaceRulesTest : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        // Long enough in x to hold the start near -65 as well as the place beyond the finish at
        // 290 to which the motorcycles are moved.
        addFlatFloor(-100.0f, 400.0f, -100.0f, 100.0f);
        world.createObject("RoomManager").addComponent<RoomManager>();
        lights = &world.createObject("lights").addComponent<LampuController>();
        after = &world.createObject("after").addComponent<afterGameHandler>();
        counter = &world.createObject("counter").addComponent<TimeCounter>();
        engine::Log::instance().startCapture();
    }
    void TearDown() override {
        RoomManager::Instance.reset();
        BikeWorld::TearDown();
    }
    BikeControl& racer(bool bot, const std::string& mode, glm::vec3 at) {
        // RaceMode belongs to the launcher, not to one motorcycle, so it is set before the build
        // and a second racer with another mode would change it for both.
        Launcher::instance->RaceMode = mode;
        BikeControl& bike = buildBike(bot);
        bike.transform().setPosition(at);
        return bike;
    }
    void seconds(double s) { runFor(s); }
    // Changes the position alone. The rules see the motorcycle at its new place in a later step,
    // so time has to pass before a result can be checked.
    void teleport(BikeControl& bike, glm::vec3 at) { bike.transform().setPosition(at); }
    // Joins event and data into one text and keeps the order, so one comparison checks how many
    // reports there are, what they say and how they follow each other.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const auto& r : Launcher::instance->activityReports) out.push_back(r.event + "/" + r.data);
        return out;
    }

    LampuController* lights = nullptr;
    afterGameHandler* after = nullptr;
    TimeCounter* counter = nullptr;
};

TEST_F(RaceRulesTest, TheCountdownLightsThreeLampsAndOpensTheRaceAtSevenSeconds) {
    BikeControl& bike = racer(false, "liar", {-65.0f, 0.6f, -8.5f});
    // The checks sit 0.05 s to either side of the first light: 3.95 s is still dark and 4.05 s is
    // lit. The later ones fall at 6.05 s and 7.05 s.
    seconds(3.95);
    EXPECT_EQ(lights->lightsOn, 0);
    seconds(0.1);
    EXPECT_EQ(lights->lightsOn, 1) << "light 1 at 4 s";
    seconds(2.0);
    EXPECT_EQ(lights->lightsOn, 2) << "light 2 at 6 s";
    EXPECT_FALSE(bike.gameOn);
    seconds(1.0);
    EXPECT_EQ(lights->lightsOn, 3) << "light 3 at 7 s";
    EXPECT_TRUE(bike.gameOn);
    EXPECT_TRUE(counter->running) << "the player's stopwatch starts with the race";
}

// The line depends on the mode. In "liar" it is crossed in x, between -62.5 and -61.9; in "resmi"
// in z, between 9.5 and 10.5. The cases far out in the other two modes show that no line applies
// to them.
TEST_F(RaceRulesTest, FalseStartsByModeAreStrictlyPastTheLine) {
    struct Case {
        const char* mode;
        glm::vec3 at;
        bool disqualified;
    };
    const Case cases[] = {
        {"liar", {-61.9f, 0.6f, -8.5f}, true},
        {"liar", {-62.5f, 0.6f, -8.5f}, false},
        {"resmi", {0.0f, 0.6f, 10.5f}, true},
        {"resmi", {0.0f, 0.6f, 9.5f}, false},
        {"royalrumble", {50.0f, 0.6f, 50.0f}, false},  // no false-start rule
        {"practice", {50.0f, 0.6f, 50.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.at.x) + "," + std::to_string(c.at.z));
        // The launcher and the lights are shared by all cases, so what an earlier disqualification
        // left there is cleared first.
        Launcher::instance->activityReports.clear();
        lights->falseStartShown = false;
        BikeControl& bike = racer(false, c.mode, c.at);
        seconds(1.0);
        EXPECT_EQ(bike.pelanggaran, c.disqualified);
        EXPECT_EQ(lights->falseStartShown, c.disqualified);
        EXPECT_EQ(reports(), c.disqualified ? std::vector<std::string>{"race/lost"} : std::vector<std::string>{});
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

TEST_F(RaceRulesTest, CrossingTheStartAfterTheThirdLightIsFine) {
    BikeControl& bike = racer(false, "liar", {-65.0f, 0.6f, -8.5f});
    seconds(7.05);
    ASSERT_TRUE(bike.gameOn);
    // At x = -50 this is well past the line that disqualifies at -61.9 during the countdown; once
    // gameOn is set it no longer counts.
    teleport(bike, {-50.0f, 0.6f, -8.5f});
    seconds(0.2);
    EXPECT_FALSE(bike.pelanggaran);
}

TEST_F(RaceRulesTest, ThePlayerFirstIsPaidOnceAfterFiveSeconds) {
    // Makes the prize differ from the other amounts, so that the 5000 paid out cannot be mistaken
    // for a returned stake.
    Launcher::instance->taruhan = 5000;
    BikeControl& player = racer(false, "liar", {-65.0f, 0.6f, -8.5f});
    BikeControl& bot = racer(true, "liar", {-65.0f, 0.6f, -13.2f});
    seconds(7.05);
    const int coins = store->readInt("score");
    // Against the 1500 coins that a free practice race leaves in the last test, the entry has
    // taken 500.
    EXPECT_EQ(coins, 1000) << "the entry stake";
    teleport(player, {290.0f, 0.6f, -8.5f});
    seconds(0.1);
    ASSERT_TRUE(player.meFinish);
    EXPECT_EQ(store->readText("history_last_race"), "win");
    teleport(bot, {290.0f, 0.6f, -13.2f});  // the bot within the 3 s grace
    seconds(0.1);
    EXPECT_TRUE(RoomManager::Instance->GameDone());
    // The two waits of 0.1 s make this 4.9 s since the player was moved, just short of the alert;
    // the next 0.3 s carries it to 5.2 s.
    seconds(4.7);
    EXPECT_FALSE(lights->winShown) << "the win shows 5 s after the line";
    seconds(0.3);
    EXPECT_TRUE(lights->winShown);
    EXPECT_TRUE(after->played && after->playerWon);
    EXPECT_EQ(store->readInt("score"), coins + 5000) << "the launcher's stake, paid once";
    EXPECT_EQ(store->readText("history_last_race"), "win") << "the bot's later finish keeps the player's win";
    EXPECT_EQ(reports(), (std::vector<std::string>{"race/win"}));
    // Another 5 s for anything still running after the alert, such as a second payment set off by
    // the bot's finish.
    seconds(5.0);
    EXPECT_EQ(store->readInt("score"), coins + 5000);
}

TEST_F(RaceRulesTest, TheBotFirstMeansADefeatWithoutCoins) {
    BikeControl& player = racer(false, "liar", {-65.0f, 0.6f, -8.5f});
    BikeControl& bot = racer(true, "liar", {-65.0f, 0.6f, -13.2f});
    seconds(7.05);
    teleport(bot, {290.0f, 0.6f, -13.2f});
    seconds(0.1);
    // The defeat is reported and stored at the line, before any alert; the player finishing later
    // does not change it.
    EXPECT_EQ(reports(), (std::vector<std::string>{"race/lost"}));
    EXPECT_EQ(store->readText("history_last_race"), "lost");
    teleport(player, {290.0f, 0.6f, -8.5f});
    // This is 2.0 s since the bot was moved, but the crossing is noticed a little after the move,
    // so the 2 s up to the alert are not full yet.
    seconds(1.9);
    EXPECT_FALSE(lights->defeatShown);
    seconds(0.2);
    EXPECT_TRUE(lights->defeatShown) << "2 s after the line";
    EXPECT_FALSE(lights->winShown);
    EXPECT_EQ(store->readInt("score"), 1000);
    player.IM_WINNER();
    EXPECT_TRUE(logged("MeFinish")) << "a second call only logs";
}

// Leaving a race between the decision and the result alert: the back button, the player's
// motorcycle going with its scene, or the program ending (the window closed, a stop signal).
enum class LeaveMoment { playerCrossedFirst, botCrossedFirst, nobodyCrossed };
// The test imitates the three ways: backButton calls the lobby handler, sceneUnloaded destroys the
// player's motorcycle, and programEnds calls settleDecidedWin directly.
enum class WayOut { backButton, sceneUnloaded, programEnds };
// Describes one way of leaving and what must be in the store and the reports right after it.
// coinsGained is counted from the balance after the entry stake, so a defeat has 0 and not a
// negative number.
struct LeaveCase {
    const char* why;
    LeaveMoment moment;
    WayOut way;
    int coinsGained;
    int winRace;
    const char* history;  // nullptr: not written
    std::vector<std::string> reports;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LeaveCase. Failures then show the reason and not the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.why; }

// RaceRulesTest is already a GoogleTest fixture, so WithParamInterface adds just the parameter;
// TestWithParam would bring in the Test base a second time.
class RaceLeaveTest : public RaceRulesTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RaceLeaveTest, ADecidedRaceKeepsItsResult) {
    const LeaveCase& c = GetParam();
    BikeControl& player = racer(false, "liar", {-65.0f, 0.6f, -8.5f});
    BikeControl& bot = racer(true, "liar", {-65.0f, 0.6f, -13.2f});
    seconds(7.05);
    const int coins = store->readInt("score");
    if (c.moment == LeaveMoment::playerCrossedFirst) teleport(player, {290.0f, 0.6f, -8.5f});
    if (c.moment == LeaveMoment::botCrossedFirst) teleport(bot, {290.0f, 0.6f, -13.2f});
    // One second is enough for the crossing to be decided, yet short of both alerts, at 2 s for a
    // defeat and 5 s for a win.
    seconds(1.0);  // well before the alert
    ASSERT_FALSE(lights->winShown);
    ASSERT_FALSE(lights->defeatShown);
    switch (c.way) {
        case WayOut::backButton:
            world.createObject("BackToLobby").addComponent<ButtonInGameHandler>().BackToLobby();
            break;
        case WayOut::sceneUnloaded:
            // The player reference must not be used from here on; the checks below read the store
            // and the launcher's reports.
            world.destroy(engine::ObjectHandle(player.gameObject()));
            break;
        case WayOut::programEnds:
            settleDecidedWin();
            break;
    }
    // No frame runs between leaving and this check, so the payment has to happen within the call
    // itself. A win is worth 1000 here, as this test does not set taruhan.
    EXPECT_EQ(store->readInt("score"), coins + c.coinsGained);
    EXPECT_EQ(store->readInt("win_race"), c.winRace);
    if (c.history != nullptr) {
        EXPECT_EQ(store->readText("history_last_race"), c.history);
    } else {
        // Nothing may be written at all, which is stricter than finding an empty text under the
        // key.
        EXPECT_FALSE(store->has("history_last_race"));
    }
    EXPECT_EQ(reports(), c.reports);
    // What of the race still runs afterwards (this world has no lobby scene to load, so the
    // race scene stays, its result routines too) pays nothing more.
    seconds(8.0);
    EXPECT_EQ(store->readInt("score"), coins + c.coinsGained) << "paid exactly once";
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, RaceLeaveTest,
    ::testing::Values(
        LeaveCase{"a win decided before its alert is paid on the way out", LeaveMoment::playerCrossedFirst,
                  WayOut::backButton, 1000, 1, "win", {"race/win"}},
        LeaveCase{"a scene that goes with the player's motorcycle pays it too", LeaveMoment::playerCrossedFirst,
                  WayOut::sceneUnloaded, 1000, 1, "win", {"race/win"}},
        LeaveCase{"closing the window or a stop signal pays it", LeaveMoment::playerCrossedFirst,
                  WayOut::programEnds, 1000, 1, "win", {"race/win"}},
        LeaveCase{"a defeat stays a defeat", LeaveMoment::botCrossedFirst, WayOut::backButton, 0, 0, "lost",
                  {"race/lost"}},
        LeaveCase{"a defeat stays a defeat when the program ends", LeaveMoment::botCrossedFirst,
                  WayOut::programEnds, 0, 0, "lost", {"race/lost"}},
        LeaveCase{"a race left before anyone crossed pays and records nothing", LeaveMoment::nobodyCrossed,
                  WayOut::backButton, 0, 0, nullptr, {}}));

TEST_F(RaceRulesTest, PracticeHasNoFinishAndACrashLosesOnce) {
    BikeControl& bike = racer(false, "practice", {-65.0f, 0.6f, -8.5f});
    seconds(7.05);
    // Calls the finish directly: in practice it must leave meFinish unset and the coins as they
    // were.
    bike.IM_WINNER();
    EXPECT_FALSE(bike.meFinish);
    EXPECT_EQ(store->readInt("score"), 1500) << "practice is free";
    Launcher::instance->RaceMode = "liar";
    BikeControl& rider = racer(false, "liar", {-65.0f, 0.6f, -8.5f});
    startRace();
    // Unlike a lost race, this shows the defeat at once, without the 2 s wait. The second call
    // finds the fault already set and is told apart by its log line.
    rider.SetLoseByPelanggaran();
    EXPECT_TRUE(rider.pelanggaran);
    EXPECT_TRUE(lights->defeatShown);
    rider.SetLoseByPelanggaran();
    EXPECT_TRUE(logged("SetLoseByPelanggaran fault"));
}

}  // namespace
}  // namespace game::test
