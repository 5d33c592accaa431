// A run on the real templates and a real race scene allocates nothing per frame or physics
// step once it runs: the rider's limbs, the sounds, the skid effects (made on first contact),
// the boost flames and the balloons are all live. A GOOD shift schedules the removal of its
// speed lines (one delayed call: an event, not per-step work), so the counted stretch is the
// top gear, after the last shift and that removal; the practice strip is long enough for it
// (a liar run is over by then). Replaces the global allocator, so it is a program of its own.
#include "engine/physics/physics_world.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/race/bike_control.h"
#include "game/race/race_autopilot.h"
#include "tests/game/content/race_scene_fixture.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class RaceAllocation : public RaceSceneFixture {};

TEST_F(RaceAllocation, ARunningRaceAllocatesNothing) {
    Launcher::instance->RaceMode = "practice";
    world.loadScene(kPracticeScene);
    auto& driver = world.createObject("autopilot").addComponent<RaceAutopilot>();
    driver.takeBalloon = true;
    // Up to top gear; then the last shift's delayed removal has to run out.
    for (int frame = 0; frame < 40 * 30 && driver.upShiftsPressed() < 5; ++frame) world.runFrame(0.025);
    ASSERT_EQ(driver.upShiftsPressed(), 5);
    for (int frame = 0; frame < 40 * 2.6; ++frame) world.runFrame(0.025);
    BikeControl* player = driver.bike();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->gameOn);
    ASSERT_FALSE(player->meFinish);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);

    test_support::startCountingAllocations();
    for (int frame = 0; frame < 40 * 2; ++frame) world.runFrame(0.025);
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(player->speed, 50.0f) << "the race did run";
    EXPECT_LT(player->racePosition().z, 700.0f) << "still on the strip";
}

}  // namespace
}  // namespace game::test
