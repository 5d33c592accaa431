// Translates SDL events into Input calls. The window owns the SDL event loop and hands each
// event here; the adapter keeps the touch-finger → pointer-id table (touches are 1, 2, ...,
// the mouse is 0) and needs the window size because SDL reports touches in 0..1.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/controller_tilt.h"
#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class SdlInputAdapter {
public:
    explicit SdlInputAdapter(Input& input) : input_(input), controllerTilt_(input) { fingers_.reserve(10); }

    void setWindowSize(glm::vec2 pixels) { windowSize_ = pixels; }
    // True when the event was an input event it used.
    bool handle(const SDL_Event& event);
    // Opens the game controllers, whose accelerometers then tilt like a phone (a window's game).
    bool openControllers() { return controllerTilt_.open(); }

private:
    int pointerIdForFinger(std::int64_t finger, bool create);
    void forgetFinger(std::int64_t finger);

    struct Finger {
        std::int64_t sdlId;
        int pointerId;
    };
    Input& input_;
    ControllerTilt controllerTilt_;
    glm::vec2 windowSize_{1280.0f, 720.0f};
    std::vector<Finger> fingers_;
};

// The engine key for an SDL keycode, or nothing for keys the engine does not use.
bool keyFromSdl(int sdlKeycode, Key& key);

}  // namespace engine
