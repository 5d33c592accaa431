// Headless frames keep to real time only while a system waits on the wall clock.
#include "engine/core/headless_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/main_loop.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Stands for a web client with a request in flight for the first `frames` frames.
class OutsideExchange : public WorldSystem {
public:
    explicit OutsideExchange(int frames) : framesLeft_(frames) {}
    void beginFrame(World&) override {
        if (framesLeft_ > 0) --framesLeft_;
    }
    bool waitingOnRealTime() const override { return framesLeft_ > 0; }

private:
    int framesLeft_;
};

double secondsToRun(World& world, int frames, double frameTime) {
    const auto start = std::chrono::steady_clock::now();
    MainLoop loop(world, {true, frameTime, frames});
    loop.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HeadlessPacer, FramesKeepToRealTimeOnlyWhileSomethingWaitsOnIt) {
    World idle;
    // 400 frames of 0.05 s are 20 s of game time: unpaced they take a blink.
    EXPECT_LT(secondsToRun(idle, 400, 0.05), 5.0);

    World waiting;
    OutsideExchange exchange(10);
    waiting.addSystem(&exchange);
    const double seconds = secondsToRun(waiting, 400, 0.05);
    // Ten paced frames take at least ten frame times less the first one (nothing before it).
    EXPECT_GE(seconds, 0.45);
    EXPECT_LT(seconds, 5.0) << "pacing stops when the wait ends";
    EXPECT_EQ(waiting.time().frameCount, 400);
}

TEST(HeadlessPacer, GameTimeIsTheSamePacedOrNot) {
    World paced;
    OutsideExchange exchange(1000);
    paced.addSystem(&exchange);
    World unpaced;
    secondsToRun(paced, 8, 0.025);
    secondsToRun(unpaced, 8, 0.025);
    EXPECT_DOUBLE_EQ(paced.time().time, unpaced.time().time);
}

}  // namespace
}  // namespace engine
