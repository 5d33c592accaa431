// Sleeping: a body at rest stops costing steps, and whatever acts on it wakes it.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

// Lets a box fall asleep on a floor, disturbs it and checks that it is awake, through direct calls
// in the first test and through an impact in the second. Each scene first runs for 4 s, so the box
// has time to settle and fall asleep; the assertion that it sleeps guards against a wake-up check
// that would pass on a body never asleep.
TEST(Sleeping, ARestingBodySleepsAndAnyActionWakesIt) {
    struct Case {
        const char* why;
        std::function<void(RigidBody&)> act;
        float expectedSpeed;  // at least this, just after waking
    };
    const Case cases[] = {
        {"an impulse", [](RigidBody& b) { b.addForce({0, 0, 5}, ForceMode::Impulse); }, 4.0f},
        {"a continuous force", [](RigidBody& b) { b.addForce({0, 0, 300}); }, 0.5f},
        {"a velocity", [](RigidBody& b) { b.setVelocity({3, 0, 0}); }, 2.5f},
        {"a teleport into the air", [](RigidBody& b) { b.transform().setPosition({0, 3, 0}); }, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PhysicsScene scene;
        scene.addFloor();
        RigidBody& box = scene.addBox({0.0f, 0.5f, 0.0f});
        scene.run(4.0f);
        ASSERT_TRUE(box.isSleeping()) << "at rest for more than two seconds";
        c.act(box);
        scene.step(2);
        EXPECT_FALSE(box.isSleeping());
        EXPECT_GE(glm::length(box.velocity()), c.expectedSpeed);
    }
}

TEST(Sleeping, ABodyFallingOnASleeperWakesIt) {
    PhysicsScene scene;
    scene.addFloor();
    RigidBody& lower = scene.addBox({0.0f, 0.5f, 0.0f});
    scene.run(4.0f);
    ASSERT_TRUE(lower.isSleeping());
    scene.addSphere({0.3f, 3.0f, 0.0f}, 0.5f, 20.0f);
    // The ball falls 1.5 m in about 0.55 s, so the box is checked soon after the hit, before it
    // could fall asleep again.
    scene.run(1.0f);
    EXPECT_FALSE(lower.isSleeping()) << "the impact woke it";
}

}  // namespace
}  // namespace engine::test
