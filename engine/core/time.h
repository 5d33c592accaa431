// The clocks of one world, as game code reads them.
//
// Game time runs at the time scale; real time does not. Headless runs advance real time by
// the same fixed frame time as everything else, so a run is reproducible from its seed; a
// windowed run advances it by the measured wall-clock time of each frame.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedStep = 0.02f;  // seconds of game time per physics step
    // Slack in every "is it due yet" test (waits, delayed calls, timed destroys, fixed steps).
    // Durations are floats and 0.1f is a hair above 0.1, so without it a 0.1 s wait over
    // 0.025 s frames would come one frame late. Far below any frame's length.
    static constexpr double kDueSlack = 1e-5;

    double time = 0.0;                 // game seconds since the world started
    float deltaTime = 0.0f;            // game seconds of this frame; the fixed step inside one
    float unscaledDeltaTime = 0.0f;    // real seconds of this frame
    double unscaledDeltaSeconds = 0.0; // the same, unrounded: a recorded run keeps every frame to the bit
    float fixedDeltaTime = kFixedStep;
    float timeScale = 1.0f;            // 0 stops game time, fixed steps and game-time waits
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame (a stall) is clamped to this
    double realtimeSinceStartup = 0.0; // real seconds since the world started
    double sceneLoadedAt = 0.0;        // game time at which the active scene was loaded
    std::int64_t frameCount = 0;       // frames completed
    std::int64_t fixedStepCount = 0;   // fixed steps completed
    int targetFrameRate = 60;          // windowed loops wait to hold it; -1 = as fast as possible
    bool inFixedStep = false;

    double timeSinceLevelLoad() const { return time - sceneLoadedAt; }
};

}  // namespace engine
