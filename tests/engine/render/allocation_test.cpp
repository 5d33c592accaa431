// Steady-state frames of the renderer allocate nothing: cameras sorted, particles born and
// dying, the budget shared, debug lines added and cleared, a UI list handed over. The null
// renderer runs the same lists and budgets as the GL one. This program replaces the global
// operator new and delete with counting ones (tests/support), so it is a program of its own.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shapes.h"
#include "tests/support/counting_allocator.h"

namespace {

long countAllocations(const std::function<void()>& work) {
    test_support::startCountingAllocations();
    work();
    return test_support::stopCountingAllocations();
}

TEST(RenderAllocation, CountingIsLive) {
    const long counted = countAllocations([] {
        int* volatile kept = new int(7);
        delete kept;
    });
    EXPECT_EQ(counted, 1);
}

TEST(RenderAllocation, SteadyStateFramesAllocateNothing) {
    constexpr double kFrame = 1.0 / 40.0;
    engine::World world;
    engine::Renderer renderer(world, nullptr, 2);
    auto mesh = engine::shapes::box();
    auto material = std::make_shared<engine::Material>();
    for (int i = 0; i < 300; ++i) {
        world.createObject("Prop " + std::to_string(i)).addComponent<engine::MeshRenderer>(mesh, material);
    }
    for (int i = 0; i < 3; ++i) world.createObject("Camera " + std::to_string(i)).addComponent<engine::Camera>().depth = 3.0f - i;
    for (int i = 0; i < 12; ++i) world.createObject("Lamp " + std::to_string(i)).addComponent<engine::Light>();
    engine::ParticleSettings smoke;
    smoke.emissionRate = 400.0f;
    smoke.lifetime = 0.5f;
    smoke.maxParticles = 400;
    for (int i = 0; i < 5; ++i) world.createObject("Smoke " + std::to_string(i)).addComponent<engine::ParticleSystem>(smoke);
    engine::UiDrawList ui;
    ui.quads.resize(50);
    renderer.setUiDrawList(&ui);
    auto addLines = [&] {
        for (int i = 0; i < 20; ++i) renderer.debugLines().add({0, 0, 0}, {0, static_cast<float>(i), 0});
    };
    for (int i = 0; i < 40; ++i) {  // warm-up: stores reach their sizes
        addLines();
        world.runFrame(kFrame);
    }

    const long allocations = countAllocations([&] {
        for (int i = 0; i < 200; ++i) {
            addLines();
            world.runFrame(kFrame);
        }
    });
    EXPECT_EQ(allocations, 0);
    // The frames did their work: particles over the budget of level 2, all cameras, the lines.
    EXPECT_EQ(renderer.lastFrame().particles, engine::qualitySettings(2).particleBudget);
    EXPECT_EQ(renderer.lastFrame().cameras, 3);
    EXPECT_EQ(renderer.lastFrame().meshes, 900);
    EXPECT_EQ(renderer.lastFrame().debugLines, 20);
    EXPECT_EQ(renderer.lastFrame().uiQuads, 50);
}

}  // namespace
