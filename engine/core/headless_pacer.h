// Paces headless frames to the wall clock while the world waits on something outside.
//
// Headless frames run back to back, each standing for a fixed time, so a minute of game time
// can pass in a few wall-clock milliseconds. That is right for the simulation, but a web
// request's time limits (and the server at the other end) run on the wall clock: a script's
// `wait 20` would end long before a request to a server that never answers gives up, and the
// script would not see the alert a player sees. While some system waits on real time
// (World::waitingOnRealTime), each frame therefore starts no sooner than one frame time after
// the previous one; otherwise frames run as fast as ever. Game time per frame never changes,
// so a run's simulation is the same either way.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class World;

class HeadlessPacer {
public:
    explicit HeadlessPacer(double frameTime) : frameTime_(frameTime) {}
    // Call before each headless frame: sleeps while the world waits on real time and the
    // previous frame began less than one frame time ago.
    void beforeFrame(const World& world);
    int pacedFrames() const { return pacedFrames_; }

private:
    using Clock = std::chrono::steady_clock;
    double frameTime_;
    std::optional<Clock::time_point> previous_;
    int pacedFrames_ = 0;
};

}  // namespace engine
