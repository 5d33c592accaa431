// The road controller on real physics: tilt and key steering and the steering limit, the rear
// tyre's grip under braking, the false start and the finish by the street's lines, the engine
// blow, and the coins of a race, which move once and only at its end or at a violation.
#include <cmath>

#include "engine/ui/button.h"
#include "game/profile/race_outcome.h"
#include "game/race/race_clock.h"
#include "game/street/road_rider_controls.h"
#include "tests/game/street/road_bike_world.h"

namespace game::test {
namespace {

// --- Steering ---------------------------------------------------------------------------------

TEST_F(RoadBikeWorld, ThePlayersSteeringTargetIsTheTiltWithADeadBand) {
    struct Case {
        float accelerationX;
        float steerAmount;
        const char* why;
    };
    // The comparison is strict: 0.1 still gives 0, while 0.11 already gives 1.
    const Case cases[] = {
        {0.1f, 0.0f, "the dead band's edge holds the bike straight"},
        {-0.1f, 0.0f, "both edges"},
        {0.11f, 1.0f, "just past it: full lock, not a share"},
        {-0.5f, -1.0f, "left"},
        {0.9f, 1.0f, "a hard tilt is no harder than full lock"},
    };
    BikeControlRoad& bike = roadBike(false, kPlayerLane);
    step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        input().setAcceleration({c.accelerationX, 0.0f, -1.0f});
        // One step takes the target from -1 in the fourth case straight to 1 in the fifth.
        // steerAmount switches at once; the easing happens later, on steer.
        step();
        EXPECT_EQ(bike.steerAmount, c.steerAmount);
    }
}

// Steering sources in order of rank: a held button, then the tilt. Without an acceleration sensor
// the keys' Horizontal axis stands in for the tilt and goes through the same dead band.
TEST_F(RoadBikeWorld, OnADesktopTheKeysTiltAndAHeldButtonWinsOverTheTilt) {
    BikeControlRoad& bike = roadBike(false, kPlayerLane);
    step();
    ASSERT_FALSE(input().hasAccelerationSensor());
    input().keyDown(engine::Key::D);
    seconds(0.5);  // the Horizontal axis has risen past the dead band
    EXPECT_EQ(bike.steerAmount, 1.0f) << "D tilts right on a desktop";
    // D is still down here, so turning left proves the button's rank and not merely the lack of
    // another input.
    bike.buttonSteer = -1.0f;  // the on-screen Left held
    step();
    EXPECT_EQ(bike.steerAmount, -1.0f);
    bike.buttonSteer = 0.0f;
    input().keyUp(engine::Key::D);
    // The axis falls back gradually after the key is released, so it needs time to return inside
    // the dead band.
    seconds(1.0);
    EXPECT_EQ(bike.steerAmount, 0.0f);
}

// A game without an input device (headless, a driver at the buttons) still steers by the
// held on-screen buttons.
TEST_F(RoadBikeWorld, AHeldButtonSteersWithoutAnInputDevice) {
    // The input system leaves before the motorcycle is created, so none of its steps ever sees a
    // device.
    world.removeSystem(&inputSystem);
    BikeControlRoad& bike = roadBike(false, kPlayerLane);
    bike.buttonSteer = 1.0f;  // the on-screen Right held
    step();
    EXPECT_EQ(bike.steerAmount, 1.0f);
    bike.buttonSteer = 0.0f;
    step();
    EXPECT_EQ(bike.steerAmount, 0.0f) << "no tilt without a device";
    world.addSystem(&inputSystem);  // as the fixture's tear-down expects
}

TEST_F(RoadBikeWorld, ABotsSteeringTargetIsItsDriversNotTheTilt) {
    BikeControlRoad& bot = roadBike(true, kBotLane);
    step();
    input().setAcceleration({0.8f, 0.0f, -1.0f});
    // Read as the player's, a tilt of 0.8 would give 1. The driver's -1 must survive the step,
    // neither replaced by the tilt nor reset to 0.
    bot.steerAmount = -1.0f;
    step();
    EXPECT_EQ(bot.steerAmount, -1.0f);
}

// The touch mode eases toward the steering target by 0.07 a step, the key mode toward the
// Horizontal axis by 0.1; neither goes past full lock, whatever a driver writes.
TEST_F(RoadBikeWorld, SteeringStylesEaseTowardTheirTargetAndStopAtTheLimit) {
    struct Case {
        ControlMode mode;
        float target;  // steerAmount (touch) or the D key held (simple)
        float perStep;
        const char* why;
    };
    const Case cases[] = {
        {ControlMode::touch, 1.5f, 0.07f, "a bot driver's 1.5 of style 1 stops at full lock"},
        {ControlMode::touch, -9.0f, 0.07f, "a traffic driver's 9 too"},
        {ControlMode::simple, 1.0f, 0.1f, "the keys' axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        BikeControlRoad& bike = roadBike(true, kBotLane, c.mode);  // a bot: no tilt overwrites the target
        seconds(7.05);  // a bot steers once the race is on
        if (c.mode == ControlMode::simple) {
            input().keyDown(engine::Key::D);
            seconds(1.0);  // the axis reaches 1
        }
        // Starting from 0 makes a single step show the easing rate itself: 0.07 in touch mode, 0.1
        // in simple mode.
        bike.steer = 0.0f;
        bike.steerAmount = c.target;
        step();
        const float sign = c.target > 0.0f ? 1.0f : -1.0f;
        EXPECT_NEAR(bike.steer, sign * c.perStep, 1e-5f);
        // Keeps the widest lock of all the steps, so an overshoot that is corrected a step later
        // would still be caught.
        float widest = 0.0f;
        // Full lock takes 15 steps at 0.07 and 10 at 0.1, so 40 steps leave ample room to run past
        // it if the limit failed.
        for (int i = 0; i < 40; ++i) {
            step();
            widest = std::max(widest, std::abs(bike.steer));
        }
        EXPECT_FLOAT_EQ(widest, 1.0f);
        ASSERT_NE(bike.wheels[0].collider.get(), nullptr);
        EXPECT_LE(std::abs(bike.wheels[0].collider->steerAngle), bike.bikeSetting.maxSteerAngle);
        // Sent in the touch cases too, where the key was never pressed. The wait lets the axis
        // fall before the next motorcycle is built.
        input().keyUp(engine::Key::D);
        seconds(0.5);
        world.destroy(engine::ObjectHandle(bike.gameObject()));
        step();
    }
}

// --- The player's hands in touch mode -------------------------------------------------------

TEST_F(RoadBikeWorld, TheKeysOrTheButtonsGiveTheThrottleTheRoadControllerNeverSets) {
    BikeControlRoad& bike = roadBike(false, kPlayerLane);
    auto& controls = bike.gameObject().addComponent<RoadRiderControls>();
    seconds(7.05);
    ASSERT_TRUE(bike.gameOn);
    EXPECT_EQ(bike.accelFwd, 0.0f) << "no throttle of its own";
    // The throttle comes from RoadRiderControls: the controller left accelFwd at 0 when the race
    // opened, and holding W is what raises it to 1.
    input().keyDown(engine::Key::W);
    seconds(6.0);
    EXPECT_EQ(bike.accelFwd, 1.0f);
    // The test rig's motorcycle has the controller's default tuning, far below a template's.
    EXPECT_GT(bike.transform().position().z, kPlayerLane.z + 5.0f) << "it rides";
    EXPECT_GE(bike.currentGear, 2) << "the automatic box shifts up";
    EXPECT_NEAR(bike.transform().position().x, kPlayerLane.x, 1.0f) << "straight with no tilt";
    input().keyUp(engine::Key::W);
    // 490 lies past the false-start line at 482 but well short of the finish, so only the
    // false-start rule could react to the move.
    teleport(bike, {kPlayerLane.x, 0.6f, 490.0f});
    seconds(0.1);
    EXPECT_FALSE(bike.pelanggaran) << "past z = 482 after the lights is no false start";
    // The on-screen buttons, by their names.
    engine::GameObject& left = world.createObject("Left");
    left.addComponent<engine::Button>();
    auto& leftButton = left.addComponent<RoadDriveButton>();
    engine::GameObject& brake = world.createObject("Brake");
    brake.addComponent<engine::Button>();
    auto& brakeButton = brake.addComponent<RoadDriveButton>();
    leftButton.OnPointerDown();
    brakeButton.OnPointerDown();
    seconds(0.1);
    EXPECT_EQ(bike.steerAmount, -1.0f) << "a held Left wins over the level tilt";
    EXPECT_EQ(bike.accelFwd, 0.0f);
    // The brake is a negative value: accelBack runs from 0 to -1, while accelFwd stays at 0.
    EXPECT_EQ(bike.accelBack, -1.0f);
    leftButton.OnPointerUp();
    brakeButton.OnPointerUp();
    seconds(0.1);
    EXPECT_EQ(controls.steerHeld, 0.0f);
    // With the button released the steering falls back to the tilt, which is level, so the target
    // returns to 0.
    EXPECT_EQ(bike.steerAmount, 0.0f);
    EXPECT_EQ(bike.accelBack, 0.0f);
}

// --- The rear tyre under the brake ------------------------------------------------------------

TEST_F(RoadBikeWorld, TheRearGripNeverDividesByTheStartingSlipAndSoftensUnderTheHandBrake) {
    // The rear tyre's stiffness is the base divided by the slip, but only once the slip exceeds 1.
    // At a slip of 2.5 it would be 0.4 of the base; at the starting slip of 0 a plain division
    // would not be finite.
    BikeControlRoad& bike = roadBike(false, kPlayerLane, ControlMode::simple);
    const engine::WheelCollider* rear = bike.wheels[1].collider.get();
    ASSERT_NE(rear, nullptr);
    ASSERT_EQ(bike.slip, 0.0f);
    step();
    const float base = bike.bikeSetting.stiffness;
    EXPECT_TRUE(std::isfinite(rear->forwardFriction.stiffness)) << "slip starts at 0";
    EXPECT_FLOAT_EQ(rear->forwardFriction.stiffness, base) << "below a slip of 1 the tyre keeps its own grip";
    EXPECT_FLOAT_EQ(rear->sidewaysFriction.stiffness, base);
    // Throttle and hand brake: the slip heads for slipBrake (3), the rear tyre to a third.
    input().keyDown(engine::Key::W);
    input().keyDown(engine::Key::Space);
    seconds(8.0);
    EXPECT_GT(bike.slip, 2.0f);
    // Measured against the current slip and not against 3, because the slip only approaches its
    // target over time.
    EXPECT_NEAR(rear->forwardFriction.stiffness, base / bike.slip, 1e-5f);
    EXPECT_LT(rear->sidewaysFriction.stiffness, base / 2.0f);
    input().keyUp(engine::Key::Space);
    input().keyUp(engine::Key::W);
    // The slip eases back as gradually as it rose, hence the long wait and the small tolerance in
    // the check below.
    seconds(8.0);
    EXPECT_NEAR(rear->forwardFriction.stiffness, base, 0.05f) << "letting go restores it";
}

// --- The false start and the finish -----------------------------------------------------------

TEST_F(RoadBikeWorld, TheStreetsFalseStartIsZPastTheLineNotTheDragStripsX) {
    struct Case {
        glm::vec3 at;
        bool disqualified;
        const char* why;
    };
    const Case cases[] = {
        {kPlayerLane, false, "the lanes lie at x -4..6, past the drag strip's x = -62"},
        {{-4.2f, 0.6f, 481.7f}, false, "the front lane, just behind the line"},
        {{0.0f, 0.6f, 482.3f}, true, "strictly past z = 482 before the lights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        *currentOutcome() = RaceOutcome{};
        // The launcher outlives each case, so its reports are emptied to let the check below count
        // this case's alone.
        Launcher::instance->activityReports.clear();
        // The balance carries over from case to case, so each is measured from its own start.
        const int before = coins();
        BikeControlRoad& bike = roadBike(false, c.at);
        // One second is well short of the third light at seven, so the false-start rule still
        // applies.
        seconds(1.0);
        EXPECT_EQ(bike.pelanggaran, c.disqualified);
        EXPECT_EQ(lights->falseStartShown, c.disqualified);
        EXPECT_EQ(currentOutcome()->falseStart, c.disqualified);
        EXPECT_EQ(coins(), before - (c.disqualified ? 500 : 0)) << "a false start costs the stake at once";
        EXPECT_EQ(Launcher::instance->activityReports.size(), c.disqualified ? 1u : 0u);
        world.destroy(engine::ObjectHandle(bike.gameObject()));
        step();
        // The lights serve all the cases, so their false-start sign is put out by hand before the
        // next motorcycle.
        lights->falseStartShown = false;
    }
}

TEST_F(RoadBikeWorld, LinesByPositionFollowTheRowsAxis) {
    // The two line tests look only at the row and the position, not at the lights or the race.
    // That is why a point past the street's finish counts as past its false-start line as well;
    // the condition that the race has not begun belongs to the controller.
    struct Case {
        const RaceModeInfo* row;
        glm::vec3 at;
        bool falseStart, finish;
        const char* why;
    };
    const Case cases[] = {
        {&kStreetWithFinish, {300.0f, 0.0f, 470.0f}, false, false, "x means nothing on the street"},
        {&kStreetWithFinish, {0.0f, 0.0f, 2500.0f}, true, false, "on the finish line is not past it"},
        {&kStreetWithFinish, {0.0f, 0.0f, 2500.1f}, true, true, "past it"},
        {&raceModeRow("practice"), {0.0f, 0.0f, 9000.0f}, false, false, "a row without a finish never finishes"},
        {&raceModeRow("streetrace"), {0.0f, 0.0f, 2421.4f}, true, true, "the street row finishes across its road"},
        {&raceModeRow("liar"), {288.8f, 0.0f, 0.0f}, true, true, "the drag strip keeps its x lines"},
        {&raceModeRow("royalrumble"), {289.0f, 0.0f, 0.0f}, false, true, "no false-start rule in that row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each row decides the axis: 300 in x does nothing on the street, where 470 in z is short
        // of 482, while the drag strip's rows are decided by x with z at 0.
        EXPECT_EQ(pastFalseStartLine(*c.row, c.at), c.falseStart);
        EXPECT_EQ(pastFinishLine(*c.row, c.at), c.finish);
    }
}

TEST_F(RoadBikeWorld, TheCountdownOpensTheRaceAtSevenSecondsWithoutTakingCoins) {
    BikeControlRoad& bike = roadBike(false, kPlayerLane);
    // The checks at 6.95 and 7.05 seconds bracket the third light, showing that gameOn and that
    // light come together and not a light early.
    seconds(6.95);
    EXPECT_FALSE(bike.gameOn);
    EXPECT_EQ(lights->lightsOn, 2);
    seconds(0.1);
    EXPECT_TRUE(bike.gameOn);
    EXPECT_EQ(lights->lightsOn, 3);
    EXPECT_EQ(bike.taruhan, 500) << "a launcher stake of 0 leaves the default";
    EXPECT_EQ(coins(), kStartCoins) << "no entry stake on the road";
}

// A stopwatch that only counts what it is told.
class CountingClock : public RaceClock {
public:
    int starts = 0, dones = 0;
    // This override takes the place of the base class's own, so it has to set the shared instance
    // itself; without that the calls would not reach these counters.
    void onCreate() override { instance = this; }
    // Clears the shared instance so that it does not go on naming a clock that is gone.
    void onDestroy() override { instance.reset(); }
    void StartStopWatch() override { ++starts; }
    void Done() override { ++dones; }
};

TEST_F(RoadBikeWorld, TheStopwatchRunsFromThePlayersThirdLightToThePlayersOwnFinish) {
    // Created before the motorcycles, so the clock is in place well before the third light.
    auto& clock = world.createObject("clock").addComponent<CountingClock>();
    BikeControlRoad& player = roadBike(false, kPlayerLane);
    BikeControlRoad& bot = roadBike(true, kBotLane);
    seconds(6.95);
    EXPECT_EQ(clock.starts, 0);
    seconds(0.1);
    EXPECT_EQ(clock.starts, 1) << "the player's third light, not the bot's as well";
    // This row's finish is at z = 2500 and must be passed strictly, so a teleport to 2501 counts
    // as a finish at the next step.
    for (BikeControlRoad* bike : {&player, &bot}) bike->setTrack(kStreetWithFinish);
    teleport(bot, {0.0f, 0.6f, 2501.0f});
    seconds(0.1);
    EXPECT_EQ(clock.dones, 0) << "a bot's finish leaves the player's time running";
    teleport(player, {3.0f, 0.6f, 2501.0f});
    seconds(0.1);
    // The player crosses second and stays beyond the line, yet the clock is stopped exactly once.
    EXPECT_EQ(clock.dones, 1);
}

// --- The coins of a race ----------------------------------------------------------------------

enum class Ending { playerFirst, roadBotFirst, dragBotFirst, falseStartThenBotFirst, engineBlowThenBotFirst };
// One ending of a race with what it leaves behind. In every case listed exactly one of the win and
// defeat signs is shown.
struct CoinCase {
    const char* why;
    Ending ending;
    int coinsAfter;  // the balance once every sequence has run
    bool winShown, defeatShown;
};
// googletest finds this function by the argument's type and prints a failing case as its sentence
// instead of as raw bytes.
void PrintTo(const CoinCase& c, std::ostream* out) { *out << c.why; }

// WithParamInterface adds the parameter to a fixture that is an ordinary test class and not a
// parameterised one.
class RoadCoinsTest : public RoadBikeWorld, public ::testing::WithParamInterface<CoinCase> {
protected:
    // The engine of `bike` blows: armed, in second gear near the top of the range.
    void blowEngine(BikeControlRoad& bike) {
        bike.EngineBlow = true;
        // Gear and engine speed are written again before every step because the running controller
        // works on both itself. The count bounds the loop, so an engine that does not blow leaves
        // pelanggaran false for the caller's check.
        for (int i = 0; i < 400 && !bike.pelanggaran; ++i) {
            bike.currentGear = 2;
            bike.motorRPM = 5400.0f;
            step();
        }
    }
};

TEST_P(RoadCoinsTest, ARaceMovesItsStakeOnce) {
    const CoinCase& c = GetParam();
    // Set before the motorcycles exist. 700 differs from the default of 500, so the balances show
    // that the launcher's stake was the one used.
    Launcher::instance->taruhan = 700;
    BikeControlRoad& player = roadBike(false, kPlayerLane);
    BikeControlRoad& roadBot = roadBike(true, kBotLane);
    // The false start has to happen before the lights, so the player is moved past z = 482 after
    // one second and the countdown then runs out.
    if (c.ending == Ending::falseStartThenBotFirst) {
        seconds(1.0);
        teleport(player, {0.0f, 0.6f, 490.0f});
    }
    seconds(7.05);
    ASSERT_TRUE(roadBot.gameOn);
    if (c.ending == Ending::engineBlowThenBotFirst) {
        blowEngine(player);
        ASSERT_TRUE(player.pelanggaran);
        EXPECT_TRUE(lights->engineBlowShown);
        EXPECT_EQ(store->readInt("boreup"), 0) << "the bore-up goes with the engine";
    }
    if (c.ending == Ending::falseStartThenBotFirst || c.ending == Ending::engineBlowThenBotFirst) {
        EXPECT_EQ(coins(), kStartCoins - 700) << "a violation costs the stake at once";
    }
    // Both motorcycles get the same row, so they finish at the same line and only the order of
    // crossing decides.
    for (BikeControlRoad* bike : {&player, &roadBot}) bike->setTrack(kStreetWithFinish);
    const glm::vec3 pastFinish{0.0f, 0.6f, 2501.0f};
    switch (c.ending) {
        case Ending::playerFirst:
            teleport(player, pastFinish);
            // The pause lets the first motorcycle's finish be taken before the second one arrives.
            seconds(0.1);
            teleport(roadBot, pastFinish + glm::vec3(3.0f, 0.0f, 0.0f));
            break;
        case Ending::dragBotFirst: {
            // A bot on the drag controller runs no defeat sequence: the player's motorcycle does.
            ASSERT_TRUE(RoomManager::Instance->Finish());
            // No drag motorcycle is built here. Taking the finish and naming the bot as winner
            // stands in for one, and the player then crosses second.
            currentOutcome()->winner = RaceOutcome::Winner::bot;
            teleport(player, pastFinish);
            break;
        }
        default:
            teleport(roadBot, pastFinish + glm::vec3(3.0f, 0.0f, 0.0f));
            seconds(0.1);
            // A player already out through a violation is left where he is; in the roadBotFirst
            // case he follows the bot over the line.
            if (!player.pelanggaran) teleport(player, pastFinish);
            break;
    }
    seconds(0.1);
    // Just after the crossing only a violation has cost anything. With the stake of 700, the other
    // three endings still show the starting balance, because their coins move in the sequence that
    // follows.
    EXPECT_EQ(coins(), c.ending == Ending::playerFirst || c.ending == Ending::roadBotFirst ||
                               c.ending == Ending::dragBotFirst
                           ? kStartCoins
                           : kStartCoins - 700)
        << "nothing moves at the line";
    // Long enough for the win or defeat sequence to run to its end, which is where the stake
    // moves.
    seconds(6.0);
    EXPECT_EQ(lights->winShown, c.winShown);
    EXPECT_EQ(lights->defeatShown, c.defeatShown);
    EXPECT_EQ(coins(), c.coinsAfter);
    // The players motorcycle going with its scene settles nothing more.
    world.destroy(engine::ObjectHandle(player.gameObject()));
    // Gives a second settlement, set off by the motorcycle's removal, time to show in the balance.
    seconds(1.0);
    EXPECT_EQ(coins(), c.coinsAfter);
}

// googletest allows only letters, digits and underscores in these names, so the cases are named by
// index and PrintTo supplies the sentence.
INSTANTIATE_TEST_SUITE_P(
    Endings, RoadCoinsTest,
    ::testing::Values(
        CoinCase{"the player first is credited the stake", Ending::playerFirst, kStartCoins + 700, true, false},
        CoinCase{"a road bot first debits it at the defeat", Ending::roadBotFirst, kStartCoins - 700, false, true},
        CoinCase{"a drag bot first: the players own sequence debits it", Ending::dragBotFirst,
                 kStartCoins - 700, false, true},
        CoinCase{"a false start and then a bot first debits it once, not twice", Ending::falseStartThenBotFirst,
                 kStartCoins - 700, false, true},
        CoinCase{"a blown engine and then a bot first debits it once", Ending::engineBlowThenBotFirst,
                 kStartCoins - 700, false, true}),
    [](const ::testing::TestParamInfo<CoinCase>& param) { return std::to_string(param.index); });

TEST_F(RoadBikeWorld, ADefeatDecidedButNotShownStillCostsTheStakeOnTheWayOut) {
    BikeControlRoad& player = roadBike(false, kPlayerLane);
    BikeControlRoad& bot = roadBike(true, kBotLane);
    seconds(7.05);
    bot.setTrack(kStreetWithFinish);
    teleport(bot, {0.0f, 0.6f, 2501.0f});
    // One second after the bot's finish the defeat is decided but its sign is not yet up. Removing
    // the player now cuts the sequence short, so the stake must be settled by the removal itself.
    seconds(1.0);
    ASSERT_FALSE(lights->defeatShown);
    world.destroy(engine::ObjectHandle(player.gameObject()));
    // The bot remains in the world, so the wait also shows that nothing charges the stake a second
    // time: the balance drops by one default stake of 500.
    seconds(6.0);
    EXPECT_EQ(coins(), kStartCoins - 500);
}

// --- The engine blow --------------------------------------------------------------------------

TEST_F(RoadBikeWorld, TheBoreupArmsTheEngineOnlyFromLevelThirty) {
    struct Case {
        int boreup;
        // Mind the order: the upper bound comes first. The armed row reads as at most 35 and at
        // least 10.
        int armedAtMost, armedAtLeast;  // races out of 100
        const char* why;
    };
    // An average of 21 in 100 has a standard deviation of about 4, so the bounds lie roughly 2.7
    // deviations below and 3.4 above it. Narrower ones would fail by chance more often.
    const Case cases[] = {
        {0, 0, 0, "no bore-up"},
        {29, 0, 0, "20..29 only stiffens the tyres"},
        {50, 35, 10, "21 in 100 on average"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Written before the motorcycles are built, because the set-up in their first step decides
        // from it whether the engine is armed.
        store->writeInt("boreup", c.boreup);
        int armed = 0;
        for (int race = 0; race < 100; ++race) {
            // Each race needs a new motorcycle, since the draw belongs to the set-up; one step is
            // enough to see its result.
            BikeControlRoad& bike = roadBike(false, kPlayerLane);
            step();
            if (bike.EngineBlow) ++armed;
            world.destroy(engine::ObjectHandle(bike.gameObject()));
            step();
        }
        EXPECT_LE(armed, c.armedAtMost);
        EXPECT_GE(armed, c.armedAtLeast);
    }
}

TEST_F(RoadBikeWorld, AnArmedEngineBlowsOnlyInSecondGearNearTheTop) {
    struct Case {
        int gear;
        float rpm;
        bool armed;
        bool blows;
        const char* why;
    };
    const Case cases[] = {
        {2, 5400.0f, true, true, "second gear high up"},
        {3, 5400.0f, true, false, "third gear never"},
        {2, 4500.0f, true, false, "below 4979 rpm never"},
        {2, 5400.0f, false, false, "an engine the set-up did not arm never"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Written anew for each case, because an engine that blows resets the stored value to 0.
        store->writeInt("boreup", 55);
        BikeControlRoad& bike = roadBike(false, kPlayerLane);
        seconds(7.05);
        // A bore-up of 55 may or may not arm the engine by its own draw, so the flag is forced
        // after the set-up has run.
        bike.EngineBlow = c.armed;
        // The blowing case stops as soon as it is disqualified; the others must last all 300 steps
        // without a blow.
        for (int i = 0; i < 300 && !bike.pelanggaran; ++i) {
            bike.currentGear = c.gear;
            bike.motorRPM = c.rpm;
            step();
        }
        EXPECT_EQ(bike.pelanggaran, c.blows);
        // The bore-up is lost only with the engine: 55 becomes 0 in the first case and stays 55 in
        // the other three.
        EXPECT_EQ(store->readInt("boreup"), c.blows ? 0 : 55);
        // The motorcycle goes first and the shared outcome is cleared after it, so the next case
        // inherits neither.
        world.destroy(engine::ObjectHandle(bike.gameObject()));
        step();
        *currentOutcome() = RaceOutcome{};
    }
}

}  // namespace
}  // namespace game::test
