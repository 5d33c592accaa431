// Walking allocates nothing once the agent has planned: the re-plans every half second and
// the walk along the path reuse the buffers sized at the first plan.
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_scene.h"
#include "tests/support/counting_allocator.h"

namespace engine::test {
namespace {

TEST(NavAllocation, WalkingAndReplanningAllocateNothing) {
    NavScene scene;
    scene.agent->stoppingDistance = 1.0f;
    scene.agent->setDestination(scene.goal);
    scene.step(10);  // baked and planned
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    test_support::startCountingAllocations();
    for (int i = 0; i < 100; ++i) {
        scene.agent->setDestination(scene.goal + glm::vec3(0.02f * static_cast<float>(i % 5), 0.0f, 0.0f));
        scene.step();
    }
    EXPECT_EQ(test_support::stopCountingAllocations(), 0);
    EXPECT_GT(scene.at().z, scene.start.z + 1.0f) << "it did walk";
}

}  // namespace
}  // namespace engine::test
