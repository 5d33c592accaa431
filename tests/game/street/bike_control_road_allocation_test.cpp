// The road controller's frames and physics steps allocate nothing once the race runs: the
// player (tilting and braking on and off) and a bot riding the drive loop and the road's rules.
// Links the counting allocator, so it is a program of its own.
#include "game/street/road_rider_controls.h"
#include "tests/game/street/road_bike_world.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

TEST_F(RoadBikeWorld, ARunningRoadRaceAllocatesNothing) {
    BikeControlRoad& player = roadBike(false, kPlayerLane);
    player.gameObject().addComponent<RoadRiderControls>();
    BikeControlRoad& bot = roadBike(true, kBotLane);
    input().keyDown(engine::Key::W);
    seconds(8.0);  // the countdown is over; both ride
    ASSERT_TRUE(player.gameOn && bot.gameOn);
    test_support::startCountingAllocations();
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 40 == 0) input().setAcceleration({frame % 80 == 0 ? 0.5f : -0.5f, 0.0f, -1.0f});
        world.runFrame(0.025);
    }
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_GT(player.speed, 1.0f);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace game::test
