// The wheels' skid effects on real physics: one effect per wheel made on its first ground
// contact, the skid clip and a speed-scaled volume under a hard brake (the rear on the hand
// brake, both wheels on the brake input), rolling on a surface that has or has not a rolling
// effect, a lifted or airborne wheel stopping its effect, and no effect without a template.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_synth.h"
#include "engine/render/particle_system.h"
#include "game/race/drive_math.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

constexpr const char* kSkidTemplate = "Effects/TestSkid";
const glm::vec4 kStreetColour{0.5f, 0.5f, 0.5f, 0.7f};
const glm::vec4 kGrassColour{0.2f, 0.6f, 0.1f, 1.0f};

class SkidEffects : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        world.addSystem(&audio);
        addFlatFloor(-50.0f, 50.0f, -50.0f, 400.0f);
        world.find("floor")->setTag("street");
        world.registerTemplate(kSkidTemplate, [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& smoke = w.createObject("smoke");
            engine::ParticleSettings settings;
            settings.playOnStart = false;
            settings.maxParticles = 16;
            smoke.addComponent<engine::ParticleSystem>(settings);
            return smoke;
        });
    }
    void TearDown() override {
        world.removeSystem(&audio);
        BikeWorld::TearDown();
    }

    // A player's bike with the skid template and a surface table whose street entry rolls or
    // not; a grass entry after it, which must not apply on the street.
    BikeControl& skidBike(bool streetRolls, const std::string& path = kSkidTemplate) {
        BikeControl& bike = buildBike();
        bike.activeControl = true;
        bike.controlMode = ControlMode::touch;
        bike.bikeParticles.brakeParticleTemplate = path;
        bike.bikeSetting.hitGround = {
            HitGround{.tag = "street", .grounded = streetRolls, .brakeSound = &skid, .groundSound = &rolling,
                      .brakeColor = kStreetColour},
            HitGround{.tag = "grass", .grounded = true, .brakeSound = &grass, .groundSound = &grass, .brakeColor = kGrassColour},
        };
        return bike;
    }
    // Settles on the floor, then engages gear 1 and lets go of the throttle.
    void settle(BikeControl& bike) {
        startRace();
        runFor(0.3);
        bike.GasMotor();
        runFor(0.1);
        bike.UnGasMotor();
        runFor(0.05);
        ASSERT_EQ(bike.currentGear, 1);
    }
    // Rolling straight ahead at `metresPerSecond`, the wheels turning with the road.
    static void rollAt(BikeControl& bike, float metresPerSecond) {
        bike.physicsBody->setVelocity(bike.transform().forward() * metresPerSecond);
        for (WheelComponent& wheel : bike.wheels) wheel.collider->setAngularVelocity(metresPerSecond / wheel.collider->radius);
    }
    void physicsStep() { world.runFrame(0.02); }

    // A wheel's effect's component; a missing one fails the test through the exception.
    template <typename T> static T& effectPart(const BikeControl& bike, std::size_t wheel) {
        T* found = bike.Particle[wheel]->getComponent<T>();
        if (found == nullptr) throw std::runtime_error("the effect lacks the component");
        return *found;
    }
    static engine::ParticleSystem& smokeOf(const BikeControl& bike, std::size_t wheel) {
        return effectPart<engine::ParticleSystem>(bike, wheel);
    }
    static engine::AudioSource& soundOf(const BikeControl& bike, std::size_t wheel) {
        return effectPart<engine::AudioSource>(bike, wheel);
    }
    static int wheelParticleChildren(const BikeControl& bike) {
        int count = 0;
        for (const engine::Transform* child : bike.transform().children()) {
            if (child->gameObject().name() == "WheelParticle") ++count;
        }
        return count;
    }

    engine::AudioSystem audio;  // headless: the null device
    engine::AudioClip skid = engine::synth::sine(1800.0f, 1.0f);
    engine::AudioClip rolling = engine::synth::sine(60.0f, 1.0f);
    engine::AudioClip grass = engine::synth::sine(300.0f, 1.0f);
};

TEST_F(SkidEffects, EachWheelGetsOneEffectOnItsFirstContactAtItsPlaceUnturned) {
    BikeControl& bike = skidBike(false);
    // Yawed, so that an effect made with the bike's rotation would show.
    bike.transform().setRotation(engine::Transform::fromEuler({0.0f, 90.0f, 0.0f}));
    startRace();  // the first step comes before any ground hit
    EXPECT_TRUE(bike.Particle[0].empty());
    physicsStep();
    ASSERT_FALSE(bike.Particle[0].empty()) << "made on the first ground contact, no brake needed";
    ASSERT_FALSE(bike.Particle[1].empty());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& effect = *bike.Particle[i];
        EXPECT_EQ(effect.name(), "WheelParticle");
        EXPECT_EQ(effect.transform().parent(), &bike.transform());
        EXPECT_NE(effect.getComponent<engine::AudioSource>(), nullptr);
        const glm::vec3 wheel = bike.wheels[i].wheel->transform().localPosition();
        EXPECT_LT(glm::distance(effect.transform().localPosition(), wheel), 0.02f) << "at the visible wheel";
        EXPECT_GT(glm::dot(effect.transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.99f)
            << "with no rotation of its own in the world";
    }
    EXPECT_TRUE(bike.Particle[2].empty() && bike.Particle[3].empty());
    runFor(1.0);
    EXPECT_EQ(wheelParticleChildren(bike), 2) << "made once, not every step";
}

TEST_F(SkidEffects, AHardBrakeAtSpeedSkidsWithTheSkidClipAndAVolumeOfSpeedOverSixty) {
    struct Case {
        const char* what;
        float metresPerSecond;
        bool brakeInput;   // accel < 0 as well as the hand brake
        bool streetRolls;
        std::optional<bool> frontSkids;  // unset: whatever rolling left it at
    };
    const Case cases[] = {
        {"hand brake at 27 units: the rear alone", 10.0f, false, false, false},
        {"hand brake at 81 units: the volume stops at 1", 30.0f, false, false, false},
        {"brake input too: the front skids as well", 20.0f, true, false, true},
        {"on a surface that rolls the brake still skids", 20.0f, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BikeControl& bike = skidBike(c.streetRolls);
        settle(bike);
        rollAt(bike, c.metresPerSecond);
        bike.brake = true;
        if (c.brakeInput) bike.accelBack = -1.0f;
        physicsStep();
        physicsStep();
        ASSERT_GT(bike.speed, 1.0f);
        EXPECT_EQ(wheelParticleChildren(bike), 2);
        const engine::AudioSource& rear = soundOf(bike, 1);
        EXPECT_TRUE(smokeOf(bike, 1).playing());
        EXPECT_TRUE(rear.playing());
        EXPECT_EQ(rear.clip, &skid);
        EXPECT_FLOAT_EQ(rear.volume, drive::clamp01(bike.speed / 60.0f));
        EXPECT_EQ(smokeOf(bike, 1).settings.startColour, kStreetColour) << "the street entry's colour, not grass's";
        if (c.frontSkids) {
            EXPECT_EQ(smokeOf(bike, 0).playing(), *c.frontSkids);
            EXPECT_EQ(soundOf(bike, 0).playing(), *c.frontSkids);
        }
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

TEST_F(SkidEffects, RollingRunsTheEffectOnlyOnASurfaceThatRolls) {
    {
        SCOPED_TRACE("a rolling surface: both wheels smoke and roll at half volume");
        BikeControl& bike = skidBike(true);
        settle(bike);
        rollAt(bike, 20.0f);
        physicsStep();
        ASSERT_GT(bike.speed, 5.0f);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(smokeOf(bike, i).playing()) << i;
            EXPECT_TRUE(soundOf(bike, i).playing()) << i;
            EXPECT_EQ(soundOf(bike, i).clip, &rolling) << i;
            EXPECT_FLOAT_EQ(soundOf(bike, i).volume, 0.5f) << i;
        }
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
    {
        SCOPED_TRACE("the street does not roll: after a skid the smoke stops and the sound fades");
        BikeControl& bike = skidBike(false);
        settle(bike);
        rollAt(bike, 20.0f);
        bike.brake = true;
        physicsStep();
        ASSERT_TRUE(smokeOf(bike, 1).playing());
        bike.brake = false;
        const float before = soundOf(bike, 1).volume;
        ASSERT_GT(before, 0.1f);
        physicsStep();
        ASSERT_GT(bike.speed, 5.0f);
        EXPECT_FALSE(smokeOf(bike, 1).playing());
        EXPECT_NEAR(soundOf(bike, 1).volume, 0.8f * before, 1e-5f) << "eased toward 0 by 10 x 0.02";
        runFor(1.5);
        EXPECT_LT(soundOf(bike, 1).volume, 0.001f);
        EXPECT_EQ(soundOf(bike, 1).clip, &rolling) << "the skid clip, once over, gives way to the rolling one";
    }
}

TEST_F(SkidEffects, AWheelOffTheGroundStopsItsEffect) {
    struct Case {
        const char* what;
        bool wheelie;  // else the whole bike is lifted
        bool rearSmokes;
    };
    for (const Case& c : {Case{"a wheelie lifts the front alone", true, true},
                          Case{"airborne: both wheels", false, false}}) {
        SCOPED_TRACE(c.what);
        BikeControl& bike = skidBike(false);
        settle(bike);
        rollAt(bike, 20.0f);
        bike.brake = true;
        bike.accelBack = -1.0f;
        physicsStep();
        ASSERT_TRUE(smokeOf(bike, 0).playing() && smokeOf(bike, 1).playing());
        if (c.wheelie) {
            bike.Wheelie = 20.0f;  // the front counts as off the ground whatever its ray meets
        } else {
            bike.physicsBody->setPosition(bike.transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
        }
        physicsStep();
        physicsStep();  // the wheels read the hits of the step before
        EXPECT_FALSE(smokeOf(bike, 0).playing());
        EXPECT_EQ(smokeOf(bike, 1).playing(), c.rearSmokes);
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

TEST_F(SkidEffects, WithoutAKnownTemplateNothingIsMade) {
    for (const char* path : {"", "Effects/NoSuchEffect"}) {
        SCOPED_TRACE(path);
        BikeControl& bike = skidBike(false, path);
        settle(bike);
        rollAt(bike, 20.0f);
        bike.brake = true;
        runFor(0.5);
        EXPECT_EQ(wheelParticleChildren(bike), 0);
        for (const engine::ObjectHandle& slot : bike.Particle) EXPECT_TRUE(slot.empty());
        EXPECT_FALSE(logged("template not found")) << "an unknown path is not tried (and logged) every step";
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

}  // namespace
}  // namespace game::test
