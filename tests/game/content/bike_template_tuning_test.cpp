// The motorcycle templates carry their model's tuning record: the controller, its settings, the
// rigid body and both wheel colliders are set from it, for the player's template and the bot's.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/content/bike_templates.h"
#include "game/race/bike_control.h"
#include "game/race/motor_tuning.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

// Runs its three tests once per motor index, with expected numbers read from that motor's record
// instead of being written out here. The fixture attaches physics to the inherited world and
// registers the templates; spawn then instantiates one by path and hands back its controller,
// whose settings, mass and wheel colliders are compared with the record. No frame is run, so the
// tests see the state that instantiation leaves behind. Upgrade levels therefore have to be in the
// store before spawn is called.
class BikeTemplateTuning : public ProfileFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&physics);
        registerBikeTemplates(world);
    }
    void TearDown() override {
        // The physics system is a member of this class and is destroyed before the inherited
        // world, so it is detached here while both still exist.
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }
    // Failures throw because gtest's ASSERT macros need a function returning void, and this one
    // returns a reference; gtest reports the exception as a failed test.
    BikeControl& spawn(bool bot) {
        const BikeModel& model = bikeModel(GetParam());
        const std::string path = std::string("PhotonPrefabs/") + (bot ? model.botName : model.playerName);
        engine::GameObject* root = nullptr;
        {
            // The inner block ends the build scope before the controller is looked up and
            // returned.
            engine::World::BuildScope building(world);
            // Bot and player stand 8 units apart in z, since a test may spawn both into the same
            // world.
            root = world.instantiate(path, {0.0f, 1.0f, bot ? -4.0f : 4.0f}).get();
        }
        if (root == nullptr) throw std::logic_error("no template " + path);
        auto* bike = root->getComponent<BikeControl>();
        if (bike == nullptr) throw std::logic_error("no controller on " + path);
        return *bike;
    }

    engine::PhysicsWorld physics{world};
};

// The curve values are compared exactly, so they must arrive unrounded. Stiffness is a separate
// argument because the caller works it out from the grip share.
void expectFriction(const engine::FrictionCurve& curve, const FrictionCurveTuning& tuned, float stiffness) {
    EXPECT_EQ(curve.extremumSlip, tuned.extremumSlip);
    EXPECT_EQ(curve.asymptoteSlip, tuned.asymptoteSlip);
    EXPECT_EQ(curve.asymptoteValue, tuned.asymptoteValue);
    EXPECT_EQ(curve.stiffness, stiffness);
}

TEST_P(BikeTemplateTuning, TheControllerCarriesItsModelsRecord) {
    const MotorTuning& tuning = motorTuning(GetParam());
    for (const bool bot : {false, true}) {
        SCOPED_TRACE(bot ? "bot template" : "player template");
        BikeControl& bike = spawn(bot);
        // Compares addresses: the controller must refer to the very same record, and a copy with
        // equal values would fail.
        EXPECT_EQ(&bike.tuning(), &tuning) << "the set-up reads the record of the template's motor type";
        EXPECT_EQ(bike.motor_type, tuning.motorType);
        EXPECT_EQ(bike.bikeSetting.automaticGear, bot) << "players shift by hand, bots automatically";
        ASSERT_NE(bike.gameObject().getComponent<engine::RigidBody>(), nullptr);
        EXPECT_EQ(bike.gameObject().getComponent<engine::RigidBody>()->mass(), tuning.mass) << "no stats on a fresh profile";
        const BikeSetting& setting = bike.bikeSetting;
        EXPECT_EQ(setting.bikePower, tuning.bikePower);
        EXPECT_EQ(setting.shiftPower, tuning.shiftPower);
        EXPECT_EQ(setting.stiffness, tuning.stiffness);
        EXPECT_EQ(setting.shiftCentre, tuning.shiftCentre);
        EXPECT_EQ(setting.idleRPM, tuning.idleRPM);
        EXPECT_EQ(setting.shiftDownRPM, tuning.shiftDownRPM);
        EXPECT_EQ(setting.shiftUpRPM, tuning.shiftUpRPM);
        // Comparing whole vectors checks the number of gears and their order as well as the
        // ratios.
        EXPECT_EQ(setting.gears, std::vector<float>(tuning.gears.begin(), tuning.gears.end()));
        EXPECT_EQ(setting.brakePower, tuning.brakePower);
        EXPECT_EQ(setting.slipBrake, tuning.slipBrake);
        EXPECT_EQ(setting.maxWheelie, tuning.maxWheelie);
        EXPECT_EQ(setting.speedWheelie, tuning.speedWheelie);
        EXPECT_EQ(setting.maxSteerAngle, tuning.maxSteerAngle);
        EXPECT_EQ(setting.maxTurn, tuning.maxTurn);
        EXPECT_EQ(setting.LimitForwardSpeed, tuning.LimitForwardSpeed);
        EXPECT_EQ(setting.LimitBackwardSpeed, tuning.LimitBackwardSpeed);
        EXPECT_EQ(bike.wheels[0].maxSteer, tuning.maxSteerAngle) << "the front wheel steers to the record's limit";
        for (const WheelComponent& wheel : bike.wheels) {
            // Stops the test before the dereference below if a wheel has no collider.
            ASSERT_TRUE(wheel.collider);
            const engine::WheelCollider& collider = *wheel.collider;
            EXPECT_EQ(collider.suspensionSpring.spring, tuning.springs);
            EXPECT_EQ(collider.suspensionSpring.damper, tuning.dampers);
            EXPECT_EQ(collider.suspensionDistance, tuning.suspensionDistance);
            EXPECT_EQ(collider.radius, tuning.wheelRadius);
            EXPECT_EQ(collider.mass, tuning.wheelWeight);
            // A share of the full stiffness: a share of 0.5 and a stiffness of 2 would give 1. The
            // comparison is exact, so the set-up's product must match to the last bit.
            const float startGrip = tuning.startGripShare * tuning.stiffness;
            expectFriction(collider.forwardFriction, tuning.forwardFriction, startGrip);
            expectFriction(collider.sidewaysFriction, tuning.sidewaysFriction, startGrip);
        }
    }
}

TEST_P(BikeTemplateTuning, UpgradeLevelsActByTheRecordsFactors) {
    const MotorTuning& tuning = motorTuning(GetParam());
    const std::string type = tuning.motorType;
    // Keys end in the motor type, so the levels belong to this model alone. Engine and ban levels
    // differ (2 and 3), so mixing them up changes the expected results.
    store->writeInt("engineStat_" + type, 2);
    store->writeInt("banStat_" + type, 3);
    store->writeInt("shockStat_" + type, 1);
    store->writeInt("frameStat_" + type, 2);
    BikeControl& bike = spawn(true);  // a bot: no bore-up, no entry stake
    // Power follows the ban level, here three steps of the per-tyre-level factor, while the engine
    // level shows up in the wheel grip below.
    EXPECT_FLOAT_EQ(bike.bikeSetting.bikePower, tuning.bikePower + 3.0f * tuning.powerPerTyreLevel);
    // Shock and frame levels both lighten the bike: one shock step and two frame steps come off
    // the record's mass.
    EXPECT_FLOAT_EQ(bike.gameObject().getComponent<engine::RigidBody>()->mass(),
                    tuning.mass - tuning.massPerShockLevel - 2.0f * tuning.massPerFrameLevel);
    for (const WheelComponent& wheel : bike.wheels) {
        EXPECT_FLOAT_EQ(wheel.collider->forwardFriction.stiffness,
                        2.0f * tuning.gripPerEngineLevel + tuning.startGripShare * tuning.stiffness);
    }
}

TEST_P(BikeTemplateTuning, BoreupGripFollowsTheRecordsSteps) {
    const MotorTuning& tuning = motorTuning(GetParam());
    BikeControl& bike = spawn(false);
    for (const BoreupGripStep& step : tuning.boreupGrip) {
        EXPECT_EQ(bike.boreupGrip(step.level), step.grip) << "a step starts at its own level";
        // Holds only while neighbouring steps have different grips and the lowest step's grip is
        // not zero.
        EXPECT_NE(bike.boreupGrip(step.level - 1), step.grip) << "and not one below it";
    }
    // The steps run from highest level to lowest, so back() is the lowest: if it began at level 3,
    // this would ask for level 2.
    EXPECT_EQ(bike.boreupGrip(tuning.boreupGrip.back().level - 1), 0.0f) << "below the lowest step the bore-up adds no grip";
    EXPECT_EQ(bike.boreupGrip(1000), tuning.boreupGrip.front().grip) << "past the highest step its grip holds";
}

// Range excludes its end, so the indices run from 0 to kMotorCount - 1. The motor type becomes
// part of the test name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, BikeTemplateTuning, ::testing::Range(0, kMotorCount),
                         [](const ::testing::TestParamInfo<int>& model) { return std::string(bikeModel(model.param).motorType); });

}  // namespace
}  // namespace game::test
