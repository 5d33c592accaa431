// The platform event queue: events from any thread reach the game on the main loop, at the next
// frame's start, in the order they were posted; one posted while delivering waits a frame.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/sdk/platform_events.h"

namespace engine {
namespace {

TEST(PlatformEvents, EventsFromAnotherThreadArriveAtTheNextFrameInOrder) {
    World world;
    PlatformEvents events;
    world.addSystem(&events);
    std::vector<int> seen;
    std::thread platform([&] {
        for (int i = 0; i < 100; ++i) events.post([&seen, i] { seen.push_back(i); });
    });
    platform.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs on the platform's thread";
    EXPECT_EQ(PlatformEvents::of(world), &events);
    world.runFrame(0.025);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    world.removeSystem(&events);
}

TEST(PlatformEvents, AnEventPostedWhileDeliveringWaitsForTheNextFrame) {
    World world;
    PlatformEvents events;
    world.addSystem(&events);
    int answered = 0;
    events.post([&] {
        events.post([&] { ++answered; });  // a handler that asks again
    });
    world.runFrame(0.025);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(events.pending(), 1u);
    world.runFrame(0.025);
    EXPECT_EQ(answered, 1);
    world.removeSystem(&events);
}

}  // namespace
}  // namespace engine
