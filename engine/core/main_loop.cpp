// The main loop. See main_loop.h.
#include "engine/core/main_loop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/headless_pacer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Runs world frames one after another until a stop is requested, the frame limit is reached or the
// callback returns false. The stop flag is shared by the whole process; a signal or requestStop()
// sets it, and the loop reads it between frames. run() does not clear it, so a request still
// standing ends the next run before its first frame unless clearStopRequest() comes first.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

void onStopSignal(int) { gStopRequested.store(true); }
}  // namespace

void MainLoop::installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void MainLoop::requestStop() { gStopRequested.store(true); }
bool MainLoop::stopRequested() { return gStopRequested.load(); }
void MainLoop::clearStopRequest() { gStopRequested.store(false); }

void MainLoop::run(const std::function<bool()>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    auto previous = Clock::now();
    HeadlessPacer pacer(settings_.frameTime);
    // framesRun_ carries over between calls, so the limit covers this object's total, not one run.
    while (!stopRequested() && (settings_.maxFrames < 0 || framesRun_ < settings_.maxFrames)) {
        double delta = settings_.frameTime;
        if (settings_.headless) pacer.beforeFrame(world_);
        if (!settings_.headless) {
            const int target = world_.time().targetFrameRate;
            // The first frame is not held back (nothing was shown before it to pace against,
            // and a window should show at once); it stands for one frame at the target rate.
            const bool first = framesRun_ == 0;
            if (target > 0 && !first) {
                // `previous` is when the last frame began, so its work counts toward the wait: at
                // 50 frames a second, 5 ms of work leaves 15 ms of sleep. After 30 ms of work
                // there is no wait, and the delta is about 0.03 s.
                std::this_thread::sleep_until(previous + std::chrono::duration<double>(1.0 / target));
            }
            const auto now = Clock::now();
            delta = first && target > 0 ? 1.0 / target : std::chrono::duration<double>(now - previous).count();
            previous = now;
        }
        world_.runFrame(delta);
        ++framesRun_;
        if (afterFrame && !afterFrame()) break;
    }
    if (stopRequested()) logInfo("stop requested: leaving the main loop after frame ", world_.time().frameCount);
}

}  // namespace engine
