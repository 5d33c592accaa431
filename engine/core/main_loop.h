// The main loop: runs the world's frames until it is told to stop.
//
// Headless, every frame stands for the same fixed time (1/40 s unless set), and frames run
// back to back: the run is reproducible from its seed and as fast as the machine allows,
// except while a web request is in flight: then frames keep to real time (HeadlessPacer).
// Windowed, each frame stands for the measured wall-clock time since the previous one, and
// the loop waits to hold the world's target frame rate; the first frame runs at once and
// stands for one frame at that rate. SIGINT and SIGTERM ask the loop to
// stop after the frame in progress, so the game shuts down cleanly.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class World;

struct LoopSettings {
    static constexpr double kDefaultHeadlessFrameTime = 1.0 / 40.0;
    bool headless = true;
    double frameTime = kDefaultHeadlessFrameTime;  // headless only
    std::int64_t maxFrames = -1;                   // below 0: until stopped
};

class MainLoop {
public:
    MainLoop(World& world, LoopSettings settings) : world_(world), settings_(settings) {}

    // Runs frames; `afterFrame` (optional) runs after each one and may return false to stop.
    void run(const std::function<bool()>& afterFrame = {});
    std::int64_t framesRun() const { return framesRun_; }

    static void installSignalHandlers();
    static void requestStop();  // safe to call from a signal handler
    static bool stopRequested();
    static void clearStopRequest();

private:
    World& world_;
    LoopSettings settings_;
    std::int64_t framesRun_ = 0;
};

}  // namespace engine
