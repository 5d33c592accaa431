// A game controller's accelerometer as the device's tilt, for a desktop without a phone's
// sensor: SDL's game-controller subsystem is started on request, every controller present or
// plugged in later that has an accelerometer has it switched on, and its readings reach Input
// as the acceleration (Input::setAcceleration), which the game reads as tilt.
//
// SDL reports a controller held in front of the player with +x to the right, +y up and +z
// toward the player, in m/s², as the reaction to gravity (at rest: +9.8 along y). Input keeps
// the phone's convention of the direction of gravity in g (tilt right reads +x; a phone lying
// face up reads z = -1), so a reading is negated and divided by standard gravity: a controller
// rolled to the right reads x > 0. Gyroscopes give turn rates, not a tilt, and are not read.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class ControllerTilt {
public:
    explicit ControllerTilt(Input& input) : input_(input) {}
    ~ControllerTilt();
    ControllerTilt(const ControllerTilt&) = delete;
    ControllerTilt& operator=(const ControllerTilt&) = delete;

    // Starts the game-controller subsystem and opens the controllers present; false when SDL
    // offers none (the game goes on with the keys). Events of controllers are read either way.
    bool open();
    // Controller added / removed / sensor events; true when the event was one of them.
    bool handle(const SDL_Event& event);

    // Input's acceleration for an accelerometer reading of a controller (m/s²).
    static glm::vec3 tiltFromReading(const float reading[3]);

private:
    void openController(int deviceIndex);
    Input& input_;
    std::vector<void*> controllers_;  // SDL_GameController*, closed on destruction
    bool started_ = false;
};

}  // namespace engine
