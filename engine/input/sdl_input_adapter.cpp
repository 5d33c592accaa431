// SDL events → Input calls: keys (repeats ignored), mouse, touch fingers, text, accelerometer.
#include "engine/input/sdl_input_adapter.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Maps SDL events onto Input calls, translating keycodes to engine keys and SDL finger ids to
// small pointer ids. Each event goes through the handler, which queues the matching input and
// returns true, or returns false for what it does not use. Finger events depend on a table that
// gains an entry on touch down and loses it on touch up, and on the window size set beforehand.
// Controller events are passed on to the tilt object, which writes to the same Input as the
// device's own sensor, so the latest reading wins.
bool keyFromSdl(int code, Key& key) {
    if (code >= SDLK_a && code <= SDLK_z) {
        // Works because SDL's letter codes and the enum's letters both run without gaps: SDLK_c is
        // 2 past SDLK_a, giving Key::C. Digits and F1 to F12 follow the same scheme.
        key = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        key = static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        key = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    switch (code) {
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_RETURN: case SDLK_KP_ENTER: key = Key::Return; return true;
        // SDLK_AC_BACK is the Android back button, so it acts as Escape.
        case SDLK_ESCAPE: case SDLK_AC_BACK: key = Key::Escape; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_TAB: key = Key::Tab; return true;
        case SDLK_DELETE: key = Key::Delete; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_LSHIFT: key = Key::LeftShift; return true;
        case SDLK_RSHIFT: key = Key::RightShift; return true;
        case SDLK_LCTRL: key = Key::LeftControl; return true;
        case SDLK_RCTRL: key = Key::RightControl; return true;
        case SDLK_LALT: key = Key::LeftAlt; return true;
        case SDLK_RALT: key = Key::RightAlt; return true;
        default: return false;
    }
}

bool SdlInputAdapter::handle(const SDL_Event& event) {
    Key key{};
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is dropped here and reported as unused, so a held key queues a single
            // down.
            if (event.key.repeat != 0 || !keyFromSdl(event.key.keysym.sym, key)) return false;
            input_.keyDown(key);
            return true;
        case SDL_KEYUP:
            if (!keyFromSdl(event.key.keysym.sym, key)) return false;
            input_.keyUp(key);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const glm::vec2 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input_.pointerDown(kMousePointer, at);
            } else {
                input_.pointerUp(kMousePointer, at);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Moves are sent whether or not a button is held, which keeps the mouse position
            // current while hovering.
            input_.pointerMove(kMousePointer,
                               {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are fractions of the window: (0.5, 0.25) in a 1280 by 720 window
            // becomes (640, 180).
            const glm::vec2 at(event.tfinger.x * windowSize_.x, event.tfinger.y * windowSize_.y);
            const std::int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                input_.pointerDown(pointerIdForFinger(finger, true), at);
            } else if (event.type == SDL_FINGERMOTION) {
                const int id = pointerIdForFinger(finger, false);
                // A finger without a table entry has no pointer id, so its motion is ignored
                // rather than starting a new touch.
                if (id < 0) return false;
                input_.pointerMove(id, at);
            } else {
                const int id = pointerIdForFinger(finger, false);
                if (id < 0) return false;
                input_.pointerUp(id, at);
                // Comes after the id lookup, since it frees the id for the next touch. A new
                // finger may reuse it within the same frame, because Input handles the queued Up
                // before the later Down.
                forgetFinger(finger);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input_.textInput(event.text.text);
            return true;
        case SDL_SENSORUPDATE:
            // Only accelerometers are opened for input; SDL reports m/s².
            input_.setAcceleration(glm::vec3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) /
                                   SDL_STANDARD_GRAVITY);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERSENSORUPDATE:
            return controllerTilt_.handle(event);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key releases that happen while another window has focus do not arrive here, so
                // without this the keys would stay held.
                input_.releaseAll();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Returns -1 for an unknown finger when create is false; real touch ids start at 1, so the two
// cannot be confused.
int SdlInputAdapter::pointerIdForFinger(std::int64_t finger, bool create) {
    for (const Finger& known : fingers_) {
        if (known.sdlId == finger) return known.pointerId;
    }
    if (!create) return -1;
    // The smallest free id from 1, so ids stay small and reused like a phone's touch indices.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
    // With ids 1, 2 and 3 in use, lifting the second finger frees 2, and the next new finger gets
    // 2 rather than 4.
    fingers_.push_back({finger, id});
    return id;
}

void SdlInputAdapter::forgetFinger(std::int64_t finger) {
    std::erase_if(fingers_, [&](const Finger& known) { return known.sdlId == finger; });
}

}  // namespace engine
