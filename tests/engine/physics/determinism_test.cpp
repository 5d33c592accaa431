// Determinism: two identical worlds stay bit for bit identical, step after step, and a
// scripted run ends in a pinned state.
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

// A stack of ten boxes, slightly out of line so that it topples, and a sphere rolling into it.
void buildStack(PhysicsScene& scene) {
    scene.addFloor();
    for (int i = 0; i < 10; ++i) {
        const float shift = 0.03f * static_cast<float>(i % 3) - 0.03f;
        scene.addBox({shift, 0.5f + 1.01f * static_cast<float>(i), 0.02f * static_cast<float>(i)});
    }
    RigidBody& ball = scene.addSphere({-6.0f, 0.5f, 0.0f}, 0.5f, 4.0f, "ball");
    ball.setVelocity({5.0f, 0.0f, 0.0f});
}

TEST(Determinism, TwoIdenticalWorldsStayBitIdentical) {
    PhysicsScene first;
    buildStack(first);
    PhysicsScene second;
    buildStack(second);

    bool moved = false;
    const std::uint64_t atStart = first.physics.stateHash();
    for (int hundred = 1; hundred <= 100; ++hundred) {
        first.step(100);
        second.step(100);
        ASSERT_EQ(first.physics.stateHash(), second.physics.stateHash()) << "after " << hundred * 100 << " steps";
        moved = moved || first.physics.stateHash() != atStart;
    }
    EXPECT_TRUE(moved);
}

TEST(Determinism, AScriptedRunEndsInThePinnedState) {
    PhysicsScene scene;
    buildStack(scene);
    RigidBody* ball = scene.world.find("ball")->getComponent<RigidBody>();
    for (int step = 0; step < 500; ++step) {
        if (step == 200) ball->addForce({0.0f, 20.0f, -10.0f}, ForceMode::Impulse);
        if (step == 300) ball->addExplosionForce(200.0f, {0.0f, 0.0f, 0.0f}, 10.0f, 1.0f, ForceMode::Impulse);
        scene.step();
    }
    // Pinned from a run of this build. A change in it means the simulation changed (Bullet,
    // the step, the forces or the conversions): check that the change is meant, then re-pin.
    EXPECT_EQ(scene.physics.stateHash(), 0x7364584f3227b071ull);
}

}  // namespace
}  // namespace engine::test
