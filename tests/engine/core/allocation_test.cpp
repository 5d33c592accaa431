// Steady-state frames allocate nothing. This program replaces the global operator new and
// delete with counting ones, so it is a test program of its own.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/routine.h"
#include "tests/engine/core/core_test_support.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* countedAllocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* countedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return countedAllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return countedAllocateAligned(size, alignment); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace coretest {
namespace {

using engine::Routine;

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

long countAllocations(const std::function<void()>& work) {
    gAllocations.store(0);
    gCounting.store(true);
    work();
    gCounting.store(false);
    return gAllocations.load();
}

TEST(Allocation, CountingIsLive) {
    // Guards the test below: were the counting operators not in use, it would pass on nothing.
    const long counted = countAllocations([] {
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
    EXPECT_EQ(timedTicks - timedBefore, 25L * kRoutines / 2);
    EXPECT_EQ(spinners.front()->lateCalls, 110);
    EXPECT_FLOAT_EQ(spinners.back()->angle, 110 * 1.5f);
    EXPECT_EQ(world.scheduler().liveRoutines(), static_cast<std::size_t>(kRoutines));
}

}  // namespace
}  // namespace coretest
