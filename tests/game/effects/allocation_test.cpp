// The screen tools and a running shake allocate nothing frame after frame: the frame-rate
// label rewrites its text every frame, the shake moves its object every frame. Links the
// counting allocator, so it is a program of its own.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/effects/screen_tools.h"
#include "game/ui/shake_object.h"
#include "tests/support/counting_allocator.h"

namespace game {
namespace {

TEST(EffectsAllocation, FrameRateLabelAndShakeFramesAllocateNothing) {
    engine::World world;
    engine::InputSystem input;
    world.addSystem(&input);
    engine::GameObject& tools = createScreenTools(world);
    tools.transform().find("fpsText")->gameObject().setActive(true);
    engine::GameObject& target = world.createObject("Stat");
    auto& shaker = world.createObject("Shaker").addComponent<ShakeObject>();
    ASSERT_TRUE(shaker.shakeObject(engine::ObjectHandle(target), 15.0f, 3.0f, false));
    for (int i = 0; i < 10; ++i) world.runFrame(0.024);  // lists and texts grow to their size

    test_support::startCountingAllocations();
    for (int i = 0; i < 100; ++i) world.runFrame(0.024);
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_TRUE(shaker.isShaking()) << "the frames measured were shaking ones";
    EXPECT_EQ(allocations, 0);

    test_support::startCountingAllocations();  // the count is live in this program
    int* volatile kept = new int(7);
    delete kept;
    EXPECT_EQ(test_support::stopCountingAllocations(), 1);
}

}  // namespace
}  // namespace game
