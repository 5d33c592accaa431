// The motorcycle's set-up in a real headless world with real physics: wheel colliders, stats,
// bore-up, entry stake, the engine-blow roll and what a bot skips.
#include <cmath>

#include "game/race/race_cameras.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

using BikeSetupTest = BikeWorld;

// No frame runs in this test: the colliders have to be there as soon as buildBike returns, when
// its BuildScope closes and the bike is created with its settings already in place.
TEST_F(BikeSetupTest, CreationBuildsTwoWheelCollidersFromTheSettings) {
    BikeControl& bike = buildBike();
    ASSERT_TRUE(bike.wheels[0].collider && bike.wheels[1].collider);
    // The name is that of the wheel part, wheelFront or wheelBack, with WheelCollider added.
    EXPECT_EQ(bike.wheels[0].collider->gameObject().name(), "wheelFrontWheelCollider");
    EXPECT_EQ(bike.wheels[1].collider->gameObject().name(), "wheelBackWheelCollider");
    EXPECT_FALSE(bike.wheels[0].drive);
    EXPECT_TRUE(bike.wheels[1].drive) << "only the rear wheel drives";
    EXPECT_EQ(bike.wheels[0].maxSteer, 30.0f) << "only the front wheel steers";
    EXPECT_EQ(bike.wheels[1].maxSteer, 0.0f);
    for (const WheelComponent& wheel : bike.wheels) {
        const engine::WheelCollider& collider = *wheel.collider;
        // The fixture puts the wheel parts at x = 0.1, so a zero here shows that the sideways
        // offset is dropped while the height of -0.3 is kept.
        EXPECT_EQ(collider.transform().parent(), &bike.transform());
        EXPECT_EQ(collider.transform().localPosition().x, 0.0f) << "centred on the bike";
        EXPECT_NEAR(collider.transform().localPosition().y, -0.3f, 1e-5f);
        EXPECT_EQ(collider.suspensionSpring.spring, 35000.0f);
        EXPECT_EQ(collider.suspensionSpring.damper, 4000.0f);
        EXPECT_EQ(collider.radius, 0.3f);
        EXPECT_EQ(collider.mass, 1000.0f);
        EXPECT_EQ(collider.forwardFriction.asymptoteValue, 0.5f);
        EXPECT_EQ(collider.sidewaysFriction.asymptoteSlip, 0.5f);
        // No stats: grip 0.2·0 + 0.5·stiffness.
        EXPECT_FLOAT_EQ(collider.forwardFriction.stiffness, 0.5f);
        EXPECT_FLOAT_EQ(collider.sidewaysFriction.stiffness, 0.5f);
    }
    EXPECT_EQ(bike.bikeSetting.bikePower, 120.0f);
    EXPECT_FALSE(bike.NeutralGear) << "an automatic gearbox has no neutral";
    EXPECT_EQ(Launcher::instance->playerState, "race");
    // 40 frames a second matches the 0.025 s frames that the fixture runs.
    EXPECT_EQ(world.time().targetFrameRate, 40);
}

TEST_F(BikeSetupTest, UpgradeStatsOfTheMotorcycleTypeApply) {
    // Stat keys end in the bike's motor_type, "beat" by default in buildBike. They are written
    // before the build because creation reads them.
    store->writeInt("engineStat_beat", 5);
    store->writeInt("banStat_beat", 3);
    store->writeInt("shockStat_beat", 2);
    store->writeInt("frameStat_beat", 1);
    store->writeInt("engineStat_ninja", 9);  // another type's stats stay out
    BikeControl& bike = buildBike();
    EXPECT_FLOAT_EQ(bike.wheels[1].collider->forwardFriction.stiffness, 1.5f) << "engine level 5: 0.2·5 + 0.5";
    // Each tyre level is worth 20, so level 3 gives 120 + 60 = 180.
    EXPECT_FLOAT_EQ(bike.bikeSetting.bikePower, 180.0f) << "tyre level 3: +60";
    ASSERT_NE(bike.getRigiBody(), nullptr);
    // The fixture sets the body to 150 kg before the controller is added, and 150 - 60 = 90.
    EXPECT_FLOAT_EQ(bike.physicsBody->mass(), 90.0f) << "shock 2 and frame 1: -60 kg";
}

TEST_F(BikeSetupTest, BoreUpAddsPowerAndGripAndRollsTheEngineBlow) {
    struct Case {
        int level;
        float grip;
    };
    // Grip rises in steps and stops growing at level 50, while power keeps growing by the level
    // itself: level 80 gives 120 + 60 + 80 = 260 power but still 1.2 extra grip.
    const Case cases[] = {{0, 0.0f}, {10, 0.0f}, {20, 0.5f}, {30, 0.8f}, {40, 0.9f}, {50, 1.2f}, {80, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store->writeInt("boreup", c.level);
        store->writeInt("banStat_beat", 3);
        BikeControl& bike = buildBike();
        startRace();
        EXPECT_FLOAT_EQ(bike.bikeSetting.bikePower, 120.0f + 60.0f + static_cast<float>(c.level));
        EXPECT_FLOAT_EQ(bike.bikeSetting.stiffness, 1.0f + c.grip);
        EXPECT_FLOAT_EQ(bike.bikeSetting.stiffnessBonus, bike.bikeSetting.stiffness);
        ASSERT_GE(bike.boreupRoll, 0);
        ASSERT_LE(bike.boreupRoll, 99);
        // The roll differs from run to run, so the expected outcome is worked out from the roll
        // the bike kept. EngineBlowRoll checks the thresholds themselves.
        EXPECT_EQ(bike.EngineBlow, BikeControl::rollsEngineBlow(c.level, bike.boreupRoll));
        // The cases share one world, so each bike is removed before the next is built.
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

TEST(EngineBlowRoll, ThresholdsByLevel) {
    struct Case {
        int level;
        int r;
        bool blows;
    };
    // The cases sit on both sides of each edge, and the edge itself blows: at level 30 a roll of 3
    // blows and 4 does not. Below level 30 even a roll of 0 is harmless.
    const Case cases[] = {
        {20, 0, false}, {29, 0, false}, {30, 3, true},  {30, 4, false}, {40, 5, true},
        {40, 6, false}, {49, 3, true},  {50, 20, true}, {50, 21, false}, {99, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(BikeControl::rollsEngineBlow(c.level, c.r), c.blows) << c.level << " " << c.r;
}

TEST_F(BikeSetupTest, ThePlayerPaysTheEntryAndTheStakeComesFromTheLauncher) {
    struct Case {
        const char* mode;
        int launcherStake;
        int expectedStake;
        int coinsAfter;
    };
    // Entry and stake are separate amounts. A paid race takes 500 coins (1500 to 1000) whatever
    // the stake, and a launcher stake of 0 becomes 1000.
    const Case cases[] = {
        {"liar", 0, 1000, 1000},
        {"liar", 2000, 2000, 1000},
        {"practice", 0, 1000, 1500},  // practice is free
        {"resmi", 0, 1000, 1000},     // entered from 100 coins, but the stake is the full 500
        {"", 0, 1000, 1000},          // no mode entered yet: raced (and paid) like liar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Coins and the race mark outlive a bike, so both are reset; otherwise the second case
        // would start with 1000 coins and end with a mark of 2.
        store->writeInt("score", 1500);
        store->remove("from_game");
        Launcher::instance->RaceMode = c.mode;
        Launcher::instance->taruhan = c.launcherStake;
        BikeControl& bike = buildBike();
        startRace();
        EXPECT_EQ(bike.taruhan, c.expectedStake);
        EXPECT_EQ(store->readInt("score"), c.coinsAfter);
        // Practice is free but still leaves the mark.
        EXPECT_EQ(store->readInt("from_game"), 1);
        EXPECT_EQ(bike.isPractice, std::string(c.mode) == "practice");
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
    // from_game is deliberately not removed here: the last case left it at 1, and this race has to
    // raise it.
    BikeControl& again = buildBike();
    startRace();
    EXPECT_EQ(store->readInt("from_game"), 2) << "a second race marks it 2";
    (void)again;
}

TEST_F(BikeSetupTest, ABotPaysNothingAndGetsNoBoreUpButItsTypesStats) {
    // Applied to a bot, this level would add 50 power and 1.2 grip, so the checks below would show
    // it.
    store->writeInt("boreup", 50);
    store->writeInt("banStat_ninja", 2);
    Launcher::instance->RaceMode = "liar";
    BikeControl& bot = buildBike(true, "ninja");
    startRace();
    EXPECT_EQ(store->readInt("score"), 1500);
    EXPECT_FALSE(store->has("from_game"));
    // Tyre level 2 adds 40 to the base 120.
    EXPECT_FLOAT_EQ(bot.bikeSetting.bikePower, 160.0f) << "stats yes, bore-up no";
    EXPECT_FLOAT_EQ(bot.bikeSetting.stiffness, 1.0f);
    // Level 50 blows on rolls up to 20, so a bot that wrongly rolled would fail here on some runs
    // only; the stiffness check above catches it on each run.
    EXPECT_FALSE(bot.EngineBlow);
}

TEST_F(BikeSetupTest, ThePreviewTakesOverFromTheChaseCamera) {
    auto& preview = world.createObject("preview").addComponent<CameraPreview>();
    auto& chase = world.createObject("camera").addComponent<BikeCamera>();
    buildBike();
    // The handover is checked after one frame, with no target given to the chase camera.
    startRace();
    EXPECT_TRUE(preview.previewing);
    EXPECT_FALSE(chase.cameraOn);
}

TEST_F(BikeSetupTest, StaticWheelsBuildNoColliders) {
    engine::Log::instance().startCapture();
    BikeControl* bike = nullptr;
    {
        // buildBike cannot serve here, since its scope closes before it returns. The flag has to
        // be set while the scope is open, before creation decides whether to build colliders.
        engine::World::BuildScope scope(world);
        engine::GameObject& root = world.createObject("still bike");
        root.addComponent<engine::RigidBody>();
        bike = &root.addComponent<BikeControl>();
        bike->StaticWheels = true;
    }
    EXPECT_TRUE(logged("static wheel"));
    EXPECT_FALSE(bike->wheels[0].collider);
    EXPECT_FALSE(bike->wheels[1].collider);
}

TEST(EngineEfficiency, TableLookupByEngineSpeed) {
    // Speeds beyond either end of the table take the end value: -100 reads like 0, and 99999 like
    // 5250.
    const std::pair<float, float> cases[] = {{0.0f, 0.6f},    {249.0f, 0.6f},  {1750.0f, 1.0f}, {2249.0f, 1.0f},
                                             {5250.0f, 0.05f}, {99999.0f, 0.05f}, {-100.0f, 0.6f}};
    for (const auto& [rpm, factor] : cases) EXPECT_FLOAT_EQ(engineEfficiency(rpm), factor) << rpm;
}

}  // namespace
}  // namespace game::test
