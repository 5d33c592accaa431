// Steady-state frames allocate nothing. This program links the counting allocator, so it is
// a test program of its own.
#include <functional>

#include "engine/core/routine.h"
#include "tests/engine/core/core_test_support.h"
#include "tests/support/counting_allocator.h"

namespace coretest {
namespace {

using engine::Routine;

// Checks that a warmed-up world runs its frames without allocating. Components that override the
// three frame hooks, half of them also owning a routine, are stepped through a warm-up and then
// through a counted stretch of frames. The count must be zero, and the tick and hook counters must
// show that the frames still did their work. A separate test first proves that the counter sees an
// allocation.
class Spinner : public engine::Component {
public:
    void onUpdate() override { angle += 1.5f; }
    void onFixedUpdate() override { spin += 0.25f; }
    void onLateUpdate() override { ++lateCalls; }
    float angle = 0.0f;
    float spin = 0.0f;
    int lateCalls = 0;
};

Routine everyFrame(long* ticks) {
    for (;;) {
        co_await engine::nextFrame();
        ++*ticks;
    }
}

Routine everyTenthOfASecond(long* ticks) {
    for (;;) {
        co_await engine::waitSeconds(0.1f);
        ++*ticks;
    }
}

// The std::function is built from the caller's lambda before counting starts, so an allocation for
// wrapping it stays out of the result.
long countAllocations(const std::function<void()>& work) {
    test_support::startCountingAllocations();
    work();
    return test_support::stopCountingAllocations();
}

TEST(Allocation, CountingIsLive) {
    // Guards the test below: were the counting operators not in use, it would pass on nothing.
    const long counted = countAllocations([] {
        // The volatile pointer forces a real store of the address, which keeps the compiler from
        // dropping the new and delete pair.
        int* volatile kept = new int(7);
        delete kept;
    });
    EXPECT_EQ(counted, 1);
}

TEST(Allocation, SteadyStateFramesAllocateNothing) {
    engine::World world;
    constexpr int kObjects = 2000;
    constexpr int kRoutines = 1000;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kObjects; ++i) {
        spinners.push_back(&world.createObject("Spinner " + std::to_string(i)).addComponent<Spinner>());
    }
    long frameTicks = 0;
    long timedTicks = 0;
    for (int i = 0; i < kRoutines; ++i) {
        Spinner& owner = *spinners[static_cast<std::size_t>(i)];
        if (i % 2 == 0) {
            owner.startRoutine("frame", everyFrame(&frameTicks));
        } else {
            owner.startRoutine("timed", everyTenthOfASecond(&timedTicks));
        }
    }
    for (int i = 0; i < 10; ++i) world.runFrame(kFrame);  // warm-up: starts, first resumes
    const long framesBefore = frameTicks;
    const long timedBefore = timedTicks;

    const long allocations = countAllocations([&] {
        for (int i = 0; i < 100; ++i) world.runFrame(kFrame);
    });
    EXPECT_EQ(allocations, 0);
    // The frames did their work.
    EXPECT_EQ(frameTicks - framesBefore, 100L * kRoutines / 2);
    // 100 frames of 0.025 s are 2.5 s, so each of the 500 timed routines wakes 25 times: 12500
    // ticks.
    EXPECT_EQ(timedTicks - timedBefore, 25L * kRoutines / 2);
    // 10 warm-up frames plus 100 counted ones.
    EXPECT_EQ(spinners.front()->lateCalls, 110);
    EXPECT_FLOAT_EQ(spinners.back()->angle, 110 * 1.5f);
    EXPECT_EQ(world.scheduler().liveRoutines(), static_cast<std::size_t>(kRoutines));
}

}  // namespace
}  // namespace coretest
