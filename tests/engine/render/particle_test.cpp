// Particle systems: emission counts over time (whole and fractional rates, frames of any
// length), play, stop and playing, lifetimes, the store's cap, motion, and that a seeded
// generator repeats a run exactly.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace {

// A frame lasts 0.025 s, so a rate of 40 a second gives one particle a frame. The expected counts
// below are worked out from this length.
constexpr double kFrame = 1.0 / 40.0;

// With a long life and a large store, neither deaths nor the cap change the count, so the number
// alive equals the number emitted.
engine::ParticleSettings longLived(float rate) {
    engine::ParticleSettings settings;
    settings.emissionRate = rate;
    settings.lifetime = 100.0f;  // nothing dies during the test
    settings.maxParticles = 10000;
    return settings;
}

void runFrames(engine::World& world, int frames, double frameTime = kFrame) {
    for (int i = 0; i < frames; ++i) world.runFrame(frameTime);
}

// The part of a particle left over from a frame must be carried to the next. At 2.5 a second a
// frame owes 0.0625, so one appears every 16 frames and 160 frames give 10; at 100 a second a
// frame owes 2.5, and 20 frames give 50.
TEST(ParticleEmission, CountsOverTime) {
    struct Case {
        const char* what;
        float rate;
        double frameTime;
        int frames;
        std::size_t expected;
    };
    const Case cases[] = {
        {"10 a second for 1 s in 1/40 s frames", 10.0f, kFrame, 40, 10},
        {"fractions carry over: 2.5 a second for 4 s", 2.5f, kFrame, 160, 10},
        {"more than one a frame: 100 a second for 0.5 s", 100.0f, kFrame, 20, 50},
        {"uneven frames: 30 a second over 1/60 s frames for 2 s", 30.0f, 1.0 / 60.0, 120, 60},
        {"zero rate emits nothing", 0.0f, kFrame, 40, 0},
        {"a negative rate emits nothing", -5.0f, kFrame, 40, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no particles or owed fractions pass from one to the next.
        engine::World world;
        world.random().reseed(7);
        auto& system = world.createObject("Smoke").addComponent<engine::ParticleSystem>(longLived(c.rate));
        runFrames(world, c.frames, c.frameTime);
        // The first frame starts the system (onStart plays it) and emits for its own time too.
        EXPECT_EQ(system.aliveCount(), c.expected) << c.what;
    }
}

TEST(ParticleEmission, PlayStopAndPlaying) {
    engine::World world;
    auto settings = longLived(20.0f);
    settings.playOnStart = false;
    auto& system = world.createObject("Sparks").addComponent<engine::ParticleSystem>(settings);
    runFrames(world, 40);
    EXPECT_FALSE(system.playing());
    EXPECT_EQ(system.aliveCount(), 0u) << "not played, nothing emitted";
    system.play();
    EXPECT_TRUE(system.playing());
    runFrames(world, 20);
    // 20 a second is half a particle a frame, so 20 frames give 10. The 40 idle frames before
    // would have been worth 20 more, so this also shows that time spent not playing is not saved
    // up.
    EXPECT_EQ(system.aliveCount(), 10u);
    system.stop();
    EXPECT_FALSE(system.playing());
    runFrames(world, 40);
    EXPECT_EQ(system.aliveCount(), 10u) << "stopping keeps the living particles";
    system.clear();
    EXPECT_EQ(system.aliveCount(), 0u);
}

TEST(ParticleEmission, ParticlesDieAtTheEndOfTheirLives) {
    engine::World world;
    engine::ParticleSettings settings;
    settings.emissionRate = 40.0f;  // one a frame
    settings.lifetime = 0.5f;       // 20 frames
    settings.maxParticles = 100;
    auto& system = world.createObject("Exhaust").addComponent<engine::ParticleSystem>(settings);
    // 100 frames are 2.5 s, five lifetimes, so births and deaths have long balanced. The tolerance
    // of 1 allows for rounding when twenty steps of 0.025 are added up to meet a life of 0.5.
    runFrames(world, 100);
    // In steady state, one is born and one dies each frame: 20 alive.
    EXPECT_NEAR(static_cast<double>(system.aliveCount()), 20.0, 1.0);
    system.stop();
    // One frame more than a lifetime, so that even the particle born last before the stop has died
    // despite rounding.
    runFrames(world, 21);
    EXPECT_EQ(system.aliveCount(), 0u);
}

TEST(ParticleEmission, TheStoreCapsTheCountAndEmitRespectsIt) {
    engine::World world;
    auto settings = longLived(1000.0f);
    settings.maxParticles = 30;
    auto& system = world.createObject("Crowd").addComponent<engine::ParticleSystem>(settings);
    // 1000 a second is 25 a frame, so the store of 30 is full in the second frame and the rest of
    // the 250 owed are dropped. An explicit emit into the full store adds nothing either.
    runFrames(world, 10);
    EXPECT_EQ(system.aliveCount(), 30u);
    system.emit(5);
    EXPECT_EQ(system.aliveCount(), 30u);
    system.setMaxParticles(10);
    EXPECT_EQ(system.aliveCount(), 10u) << "shrinking the store drops the excess";
}

TEST(ParticleMotion, LeavesAlongItsObjectsForwardInsideTheCone) {
    engine::World world;
    auto& object = world.createObject("Nozzle");
    object.transform().setPosition({1, 2, 3});
    object.transform().setEulerAngles({0, 90, 0});  // forward is +x
    // A zero rate keeps the system from emitting by itself; emit and simulate are called directly,
    // so no world frame is involved and the elapsed time is exactly 0.5 s.
    engine::ParticleSettings settings = longLived(0.0f);
    settings.coneAngle = 10.0f;
    settings.startSpeed = 4.0f;
    auto& system = object.addComponent<engine::ParticleSystem>(settings);
    system.emit(200);
    system.simulate(0.5f);
    for (std::size_t i = 0; i < system.aliveCount(); ++i) {
        const engine::Particle& particle = system.particles()[i];
        const glm::vec3 travelled = particle.position - glm::vec3(1, 2, 3);
        // Speed 4 for 0.5 s is a distance of 2 from the nozzle. This holds only while the settings
        // not set here leave speed and path unchanged.
        EXPECT_NEAR(glm::length(travelled), 2.0f, 1e-4f);
        // The dot product of unit vectors is the cosine of the angle between them, so being within
        // 10° means at least cos 10°, about 0.985.
        EXPECT_GE(glm::dot(glm::normalize(travelled), glm::vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-4f);
    }
}

TEST(ParticleMotion, ColourAndSizeBlendOverLife) {
    engine::World world;
    engine::ParticleSettings settings = longLived(0.0f);
    settings.lifetime = 2.0f;
    settings.startColour = {1, 0, 0, 1};
    settings.endColour = {0, 0, 1, 0};
    settings.startSize = 1.0f;
    settings.endSize = 3.0f;
    auto& system = world.createObject("Glow").addComponent<engine::ParticleSystem>(settings);
    system.emit(1);
    // One second of a two-second life is the halfway point: red to blue gives 0.5 of each, alpha 1
    // to 0 gives 0.5, and size 1 to 3 gives 2.
    system.simulate(1.0f);
    const engine::Particle& particle = system.particles()[0];
    EXPECT_EQ(system.colourAt(particle), glm::vec4(0.5f, 0.0f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(system.sizeAt(particle), 2.0f);
}

// Positions are copied out because the world and its particles end with the function. The cone and
// the speed spread give the random numbers something to change; without them different seeds could
// produce equal runs. 20 frames at 50 a second yield 25 particles.
std::vector<glm::vec3> seededRun(std::uint64_t seed) {
    engine::World world;
    world.random().reseed(seed);
    engine::ParticleSettings settings = longLived(50.0f);
    settings.coneAngle = 45.0f;
    settings.speedSpread = 1.0f;
    auto& system = world.createObject("Dust").addComponent<engine::ParticleSystem>(settings);
    runFrames(world, 20);
    std::vector<glm::vec3> positions;
    for (std::size_t i = 0; i < system.aliveCount(); ++i) positions.push_back(system.particles()[i].position);
    return positions;
}

TEST(ParticleMotion, TheSameSeedRepeatsTheRun) {
    const auto first = seededRun(11);
    // Compared without tolerance: a repeated run must match in every float, and in the number and
    // order of particles.
    EXPECT_EQ(first, seededRun(11));
    EXPECT_NE(first, seededRun(12));
}

}  // namespace
