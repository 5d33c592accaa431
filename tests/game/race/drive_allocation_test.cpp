// A racing motorcycle's frames and physics steps allocate nothing once the race runs: two bikes
// (the player's and a bot) riding the drive loop and the race rules. Links the counting
// allocator, so it is a program of its own.
#include "game/match/room_manager.h"
#include "game/race/race_display.h"
#include "tests/game/race/bike_world.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class DriveAllocation : public BikeWorld {};

TEST_F(DriveAllocation, ARunningRaceAllocatesNothing) {
    addFlatFloor(-100.0f, 400.0f, -100.0f, 100.0f);
    world.createObject("RoomManager").addComponent<RoomManager>();
    world.createObject("lights").addComponent<LampuController>();
    world.createObject("counter").addComponent<TimeCounter>();
    Launcher::instance->RaceMode = "liar";
    BikeControl& player = buildBike(false);
    player.transform().setPosition({-65.0f, 0.6f, -8.5f});
    player.activeControl = true;
    player.controlMode = ControlMode::touch;
    BikeControl& bot = buildBike(true, "ninja");
    bot.transform().setPosition({-65.0f, 0.6f, -13.2f});
    bot.activeControl = true;
    bot.controlMode = ControlMode::touch;
    player.GasMotor();
    runFor(8.0);  // the countdown is over; both ride
    ASSERT_TRUE(player.gameOn && bot.gameOn);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    test_support::startCountingAllocations();
    runFor(3.0);
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(player.speed, 0.5f) << "the bikes did ride";
}

}  // namespace
}  // namespace game::test
