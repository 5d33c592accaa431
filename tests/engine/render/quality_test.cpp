// The quality levels: each level costs at least as much as the one below, the ends are clamped,
// and a level set at run time changes what the next frame draws (the particle budget).
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"

namespace {

TEST(Quality, LevelsRiseInCostAndClamp) {
    for (int level = engine::kLowestQuality + 1; level <= engine::kHighestQuality; ++level) {
        const auto lower = engine::qualitySettings(level - 1);
        const auto here = engine::qualitySettings(level);
        EXPECT_EQ(here.level, level);
        EXPECT_GE(here.resolutionScale, lower.resolutionScale);
        EXPECT_GE(here.msaaSamples, lower.msaaSamples);
        EXPECT_GT(here.particleBudget, lower.particleBudget);
    }
    EXPECT_EQ(engine::qualitySettings(-3).level, engine::kLowestQuality);
    EXPECT_EQ(engine::qualitySettings(42).level, engine::kHighestQuality);
    EXPECT_LT(engine::qualitySettings(0).resolutionScale, 1.0f);
    EXPECT_EQ(engine::qualitySettings(0).msaaSamples, 0);
    EXPECT_GT(engine::qualitySettings(5).msaaSamples, 0);
    EXPECT_EQ(engine::qualitySettings(engine::kDefaultQuality).resolutionScale, 1.0f);
}

TEST(Quality, LevelSetAtRunTimeChangesTheParticleBudgetOfTheNextFrame) {
    engine::World world;
    engine::Renderer renderer(world, nullptr, 5);
    engine::ParticleSettings settings;
    settings.maxParticles = 1000;
    settings.playOnStart = false;
    // Two systems of 400: the budget goes to them in the order they were enabled.
    auto& first = world.createObject("First").addComponent<engine::ParticleSystem>(settings);
    auto& second = world.createObject("Second").addComponent<engine::ParticleSystem>(settings);
    first.emit(400);
    second.emit(400);
    world.runFrame(0.0);
    EXPECT_EQ(renderer.lastFrame().particles, 800);

    renderer.setQualityLevel(0);  // budget 250
    world.runFrame(0.0);
    EXPECT_EQ(renderer.lastFrame().particles, engine::qualitySettings(0).particleBudget);
    ASSERT_EQ(renderer.particleAllowance().size(), 2u);
    EXPECT_EQ(renderer.particleAllowance()[0], 250);
    EXPECT_EQ(renderer.particleAllowance()[1], 0);

    renderer.setQualityLevel(1);  // budget 500: the first system whole, the rest to the second
    world.runFrame(0.0);
    EXPECT_EQ(renderer.particleAllowance()[0], 400);
    EXPECT_EQ(renderer.particleAllowance()[1], 100);
}

}  // namespace
