// The drive loop on real physics: the automatic start, the manual neutral rev and its cap, the
// engine's fall when the throttle goes, a bot waiting for the start, the speed limiter, the
// hold of a finished bike and the boost draining and refilling.
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

class DriveTest : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        engine::GameObject& floor = world.createObject("floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>().size = {50.0f, 1.0f, 400.0f};
    }
    BikeControl& rider(bool automatic) {
        BikeControl& bike = buildBike(false, "beat", automatic);
        bike.activeControl = true;
        bike.controlMode = ControlMode::touch;
        startRace();
        return bike;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.runFrame(0.025);
    }
};

TEST_F(DriveTest, AnAutomaticBoxEngagesFirstWithTheThrottleAndRides) {
    BikeControl& bike = rider(true);
    EXPECT_EQ(bike.currentGear, 0);
    bike.GasMotor();
    step();  // the frame's callbacks read the button after its physics step
    EXPECT_EQ(bike.currentGear, 0);
    step();
    EXPECT_EQ(bike.currentGear, 1) << "gear 1 in the first physics step with the throttle on";
    const float startZ = bike.transform().position().z;
    step(200);  // 5 s
    EXPECT_GT(bike.speed, 1.0f) << "the bike drives off";
    EXPECT_GT(bike.transform().position().z, startZ + 1.0f);
    EXPECT_GE(bike.currentGear, 1);
}

TEST_F(DriveTest, ManualNeutralRevsToTheCapAndFallsFivePercentAStep) {
    BikeControl& bike = rider(false);
    ASSERT_TRUE(bike.NeutralGear);
    bike.GasMotor();
    step(200);
    EXPECT_LE(bike.motorRPM, 5500.0f);
    EXPECT_GT(bike.motorRPM, 4000.0f) << "engine-side speed 2 x 700 x 5 revs it";
    EXPECT_LT(bike.speed, 1.0f) << "neutral drives nothing";
    bike.UnGasMotor();
    world.runFrame(0.02);  // the frame after which the throttle reads 0
    const float before = bike.motorRPM;
    world.runFrame(0.02);  // exactly one physics step without it
    EXPECT_NEAR(bike.motorRPM, 0.95f * before, 1.0f);
}

TEST_F(DriveTest, ABotWaitsForTheStart) {
    BikeControl& bot = buildBike(true, "ninja");
    bot.activeControl = true;
    bot.controlMode = ControlMode::touch;
    startRace();
    step(80);
    EXPECT_EQ(bot.accelFwd, 0.0f);
    EXPECT_LT(bot.speed, 1.0f);
    bot.gameOn = true;
    step();
    EXPECT_EQ(bot.accelFwd, 1.0f) << "full throttle once the race runs";
}

TEST_F(DriveTest, TheSpeedLimiterCutsTheDriveAndBrakes) {
    BikeControl& bike = rider(true);
    bike.bikeSetting.LimitForwardSpeed = 20.0f;
    bike.GasMotor();
    step(4);
    ASSERT_EQ(bike.currentGear, 1);
    bike.physicsBody->setVelocity(bike.transform().forward() * 10.0f);  // 27 speed units
    step();
    EXPECT_EQ(bike.wheels[1].collider->motorTorque, 0.0f);
    EXPECT_EQ(bike.wheels[1].collider->brakeTorque, 2000.0f);
}

TEST_F(DriveTest, AFinishedBikeIsHeld) {
    BikeControl& bike = rider(true);
    bike.GasMotor();
    step(80);
    bike.meFinish = true;
    step();
    EXPECT_EQ(bike.accelFwd, -4.0f);
    EXPECT_EQ(bike.currentGear, 0);
}

TEST_F(DriveTest, TheBoostDrainsInFiveSecondsAndRefills) {
    BikeControl& bike = rider(true);
    bike.GasMotor();
    step(40);
    ASSERT_EQ(bike.currentGear, 1);
    bike.AddThurst();
    step(4);
    EXPECT_TRUE(bike.shiftingGearPas) << "in gear 1 the boost runs at once";
    EXPECT_LT(bike.powerShift, 100.0f);
    EXPECT_EQ(bike.curTorque, bike.bikeSetting.shiftPower);
    step(240);  // 6 s
    EXPECT_FALSE(bike.dapatBalonBeruntung) << "spent after 5 s of two wheels draining 10/s each";
    EXPECT_EQ(bike.curTorque, bike.bikeSetting.bikePower);
    const float refilling = bike.powerShift;
    step(40);
    EXPECT_NEAR(bike.powerShift, refilling + 10.0f, 0.6f) << "refills by 10 a second";
}

}  // namespace
}  // namespace game::test
