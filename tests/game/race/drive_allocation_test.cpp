// A racing motorcycle's frames and physics steps allocate nothing once the race runs: two bikes
// (the player's and a bot) riding the drive loop and the race rules, with the skid effects on
// a street and the sounds really playing; the player brakes hard for part of the count. Links
// the counting allocator, so it is a program of its own.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/content/bike_parts.h"
#include "game/content/sound_bank.h"
#include "game/match/room_manager.h"
#include "game/race/race_display.h"
#include "tests/game/race/bike_world.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class DriveAllocation : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        world.addSystem(&audio);
    }
    void TearDown() override {
        world.removeSystem(&audio);
        BikeWorld::TearDown();
    }
    engine::AudioSystem audio;  // headless: the null device
};

TEST_F(DriveAllocation, ARunningRaceAllocatesNothing) {
    addFlatFloor(-100.0f, 400.0f, -100.0f, 100.0f);
    world.find("floor")->setTag("street");
    registerWheelParticle(world);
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
    for (BikeControl* bike : {&player, &bot}) {
        bike->bikeParticles.brakeParticleTemplate = std::string(kWheelParticleTemplate);
        bike->bikeSetting.hitGround = {streetSurface()};
    }
    player.GasMotor();
    runFor(8.0);  // the countdown is over; both ride
    ASSERT_TRUE(player.gameOn && bot.gameOn);
    for (const BikeControl* bike : {&player, &bot}) {
        ASSERT_FALSE(bike->Particle[0].empty() || bike->Particle[1].empty()) << "made on the first contact";
    }
    const engine::AudioSource* playerSkid = player.Particle[1]->getComponent<engine::AudioSource>();
    ASSERT_NE(playerSkid, nullptr);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    test_support::startCountingAllocations();
    runFor(1.5);
    const float ridingSpeed = player.speed;
    const bool quietWhileRiding = !playerSkid->playing();
    player.UnGasMotor();
    player.brake = true;  // the rear skids from here on
    runFor(0.5);
    const bool skidded = playerSkid->playing() && playerSkid->clip == &sounds::skid();
    runFor(1.0);
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(ridingSpeed, 0.5f) << "the bikes did ride";
    EXPECT_TRUE(quietWhileRiding) << "no skid before the brake";
    EXPECT_TRUE(skidded) << "the brake made the rear skid inside the count";
}

}  // namespace
}  // namespace game::test
