// The street stopwatch: the limits it takes from the street level and leaves for the next race,
// the floor under them, running out, and that only the player's own finish stops it, with the
// real race controller starting it at the third light.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/text.h"
#include "game/match/room_manager.h"
#include "game/race/lampu_controller.h"
#include "game/street/stop_watch.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

// Each test adds a stopwatch, advances the world by frames, and then reads the result back from
// the display text, the start flag and the stored "level_street". Done() counts as a success only
// while the watch is running, so the tests call StartStopWatch() first and let time pass in
// between.
class StopWatchTest : public BikeWorld {
protected:
    void TearDown() override {
        // The instance is static and outlives a single test, so it is cleared here even for tests
        // that create no room manager.
        RoomManager::Instance.reset();
        BikeWorld::TearDown();
    }
    // Text and watch share one object. Each call points display at the newest watch's text, so a
    // test that adds two can no longer read the first through it.
    StopWatch& addStopWatch() {
        engine::GameObject& object = world.createObject("StopWatch");
        display = &object.addComponent<engine::Text>();
        StopWatch& watch = object.addComponent<StopWatch>();
        watch.infoTimeElapsed = display;
        return watch;
    }
    engine::Text* display = nullptr;
};

struct LevelCase {
    const char* why;
    std::optional<int> stored;  // "level_street" before the race; none: absent
    // Read after one frame, before the watch is started.
    const char* shownAtStart;
    int storedAfterSuccess;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.why; }

class StreetLevelTest : public StopWatchTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StreetLevelTest, ASuccessShortensTheNextLimit) {
    const LevelCase& c = GetParam();
    // Stored before the watch is added, because the limit is already on display after the first
    // frame. An absent key is left absent to get the default of 120.
    if (c.stored) store->writeInt("level_street", *c.stored);
    StopWatch& watch = addStopWatch();
    world.runFrame(0.025);
    EXPECT_EQ(display->text, c.shownAtStart);
    watch.StartStopWatch();
    // Ten seconds is well below even the lowest limit of 90, so Done() arrives while time is left.
    runFor(10.0);
    watch.Done();
    EXPECT_FALSE(watch.start);
    EXPECT_EQ(display->text, "Success");
    EXPECT_EQ(store->readInt("level_street"), c.storedAfterSuccess);
    watch.Done();
    EXPECT_EQ(store->readInt("level_street"), c.storedAfterSuccess) << "one finish lowers the level once";
}

// A stored limit drops by 5 per success but not below the floor of 90: 92 would give 87 and ends
// at 90.
INSTANTIATE_TEST_SUITE_P(
    Levels, StreetLevelTest,
    ::testing::Values(
        LevelCase{"a first success goes to 110, not 115", std::nullopt, "120", 110},
        LevelCase{"then five seconds per success", 110, "110", 105},
        LevelCase{"and on", 105, "105", 100},
        LevelCase{"the floor holds", kStreetLevelFloor, "90", kStreetLevelFloor},
        LevelCase{"a step would pass the floor: it stops on it", kStreetLevelFloor + 2, "92", kStreetLevelFloor},
        LevelCase{"a limit stored below the floor is raised to it instead of failing at once", 5, "90",
                  kStreetLevelFloor}));

TEST_F(StopWatchTest, ItShowsWholeSecondsAndFailsWhenTimeRunsOut) {
    StopWatch& watch = addStopWatch();
    world.runFrame(0.025);
    watch.StartStopWatch();
    runFor(0.5);
    EXPECT_EQ(display->text, "119") << "the fraction is cut off";
    // 119.9 of the 120 seconds are now gone. The remaining 0.1 shows as "0" although the watch
    // still runs, so a shown zero is not yet a failure.
    runFor(119.4);
    EXPECT_TRUE(watch.start);
    EXPECT_EQ(display->text, "0");
    runFor(0.2);
    EXPECT_FALSE(watch.start);
    EXPECT_EQ(display->text, "You Failed");
    watch.Done();
    EXPECT_FALSE(store->has("level_street")) << "finishing after the time ran out is no success";
    EXPECT_EQ(display->text, "You Failed");
}

TEST_F(StopWatchTest, TheFirstStopWatchOfASceneIsTheRegisteredOne) {
    StopWatch& first = addStopWatch();
    addStopWatch();
    EXPECT_EQ(StopWatch::instance.get(), &first);
    EXPECT_EQ(RaceClock::instance.get(), &first);
    // The second stopwatch is still alive but does not move up into the freed place.
    world.destroy(engine::ObjectHandle(first.gameObject()));
    world.runFrame(0.025);
    EXPECT_TRUE(RaceClock::instance.empty()) << "a gone stopwatch is not called";
}

// The real controllers: the player's countdown starts the clock; a bot that finishes first does
// not stop it; the player's finish later is still a success with the time left then.
TEST_F(StopWatchTest, ABotFinishingFirstLeavesThePlayersClockRunning) {
    addFlatFloor(-50.0f, 50.0f, 400.0f, 520.0f);
    world.createObject("RoomManager").addComponent<RoomManager>();
    world.createObject("lights").addComponent<LampuController>();
    StopWatch& watch = addStopWatch();
    Launcher::instance->RaceMode = "streetrace";
    BikeControl& player = buildBike(false);
    player.transform().setPosition({-4.2f, 0.6f, 467.8f});
    BikeControl& bot = buildBike(true);
    bot.transform().setPosition({6.07f, 0.6f, 460.0f});
    // The two checks, at 6.9 and 7.1 seconds, bracket the moment the third light starts the clock.
    runFor(6.9);
    EXPECT_FALSE(watch.start) << "not before the third light";
    runFor(0.2);
    ASSERT_TRUE(watch.start);
    EXPECT_TRUE(logged("StartStopWatch"));
    runFor(20.0);
    bot.IM_WINNER();
    runFor(10.0);
    EXPECT_TRUE(watch.start) << "the bot's finish is not the player's";
    const float left = watch.timeRemaining;
    // 120 less the 20 and 10 seconds run since the start check; the tolerance covers the moment
    // between the light and that check.
    EXPECT_NEAR(left, 90.0f, 0.1f);
    player.IM_WINNER();
    EXPECT_FALSE(watch.start);
    EXPECT_EQ(display->text, "Success");
    EXPECT_EQ(store->readInt("level_street"), 110);
}

}  // namespace
}  // namespace game::test
