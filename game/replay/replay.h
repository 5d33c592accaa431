// A recorded race: everything needed to run it again exactly, and the player's pose for a
// ghost to ride.
//
// A race is deterministic once its start is fixed: the mode, the motorcycles, the profile
// values the set-up reads, the random generator at the scene load and the length of every
// frame. What a person (or a driver) does is kept at the level of the player's BikeControl:
// the state its drive loop reads, sampled at three points of each frame, and the gear presses
// counted between those points. Playback sets the same state at the same points, whatever the
// original source was (buttons, keys, a script, the autopilot), so it needs no UI and no
// driver of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/profile/race_mode.h"

namespace game {

// Where in a frame a sample is taken (components run in creation order; the recorder and the
// playback driver are created where the autopilot is, before the player's motorcycle).
enum class SamplePoint : std::uint8_t {
    fixedStep = 0,   // each fixed step, before the motorcycle's own step reads its inputs
    beforeBike = 1,  // each frame, before the motorcycle's frame reads the throttle button
    afterBike = 2,   // each frame, after it (the keys are read in the motorcycle's frame)
};

// The modes a race can be recorded and played back in: the ones with a race scene.
inline bool isRecordedMode(const std::string& mode) { return raceModeInfo(mode).recorded; }

struct BikePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct InputSample {
    SamplePoint point = SamplePoint::fixedStep;
    bool hasBike = false;          // the player's motorcycle exists at this point
    std::uint8_t shiftUps = 0;     // presses since the previous sample
    std::uint8_t shiftDowns = 0;
    // fixedStep: what the step reads, and where the motorcycle is.
    float accelFwd = 0.0f;
    float accelBack = 0.0f;
    float steerAmount = 0.0f;
    bool brake = false;
    BikePose pose;
    // beforeBike: the throttle button.
    bool gasPressed = false;
};

// A run of frames of the same length.
struct FrameRun {
    std::uint32_t count = 0;
    double seconds = 0.0;
};

struct ProfileValue {
    std::string key;
    bool isText = false;
    std::int32_t number = 0;
    std::string text;
};

struct Replay {
    std::string mode;            // "liar", "resmi", "royalrumble", "practice"
    int playerMotor = 0;         // 0..3
    int botGrade = 0;            // the launcher's bot grade, 0..2
    int stake = 0;               // the launcher's stake (0 = the controllers' own)
    std::array<std::uint64_t, 4> randomState{};  // the generator at the race scene's load
    // The clocks at the load: game and real time since the world started, the game time
    // carried toward the next fixed step (a race entered from the lobby starts mid-step), and
    // the frames and fixed steps run (the balloons bob by the step count).
    double gameTime = 0.0;
    double realTime = 0.0;
    double fixedRemainder = 0.0;
    std::int64_t framesBefore = 0;
    std::int64_t fixedStepsBefore = 0;
    std::string nickname;        // the player as the result shows him
    std::int32_t userId = 0;
    // Seconds from the third light to the player's finish, for a run that finished without a
    // false start or a crash; 0 for any other run (best_runs.h).
    double cleanFinish = 0.0;
    std::vector<ProfileValue> profile;
    // The log of the lobby's part before the scene load (a sign-up, the player restored):
    // playback restores the player its own way, and the result shows these lines instead.
    std::vector<std::string> lobbyLog;
    std::vector<FrameRun> frames;
    std::vector<InputSample> samples;

    std::uint64_t frameCount() const {
        std::uint64_t total = 0;
        for (const FrameRun& run : frames) total += run.count;
        return total;
    }
    void addFrame(double seconds) {
        if (!frames.empty() && frames.back().seconds == seconds && frames.back().count < UINT32_MAX) {
            ++frames.back().count;
        } else {
            frames.push_back({1, seconds});
        }
    }
};

}  // namespace game
