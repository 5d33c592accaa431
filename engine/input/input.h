// The input state game code reads each frame: keys, the smoothed axes, buttons, pointers,
// typed text and the device acceleration.
//
// Input is fed by plain calls (keyDown, pointerDown, textInput, ...) from whoever owns the
// events: the SDL adapter in a window, the automation runner, a test. Fed events wait until
// the next `beginFrame`, which turns them into this frame's state: a key pressed and released
// between two frames still reads as pressed and released in that frame. The InputSystem
// calls beginFrame first thing in the world's frame.
//
// Axes ("Horizontal": A/D and Left/Right; "Vertical": S/W and Down/Up) move toward the keys'
// target at `sensitivity` units a second, fall back to 0 at `gravity`, and snap to 0 first when
// the keys reverse. The button "Jump" is Space; "Shift" is either Shift key.
//
// Acceleration (the device's, in g, as a phone reports it): a real sensor fed through
// setAcceleration wins. Without one (the desktop) it is emulated from the Horizontal axis:
// x = the axis value (tilt right = +1), y = 0, z = -1 (a device lying flat, face up).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/key.h"

namespace engine {

// Pointer ids: the mouse is 0; touches get 1, 2, ... (the SDL adapter assigns them).
inline constexpr int kMousePointer = 0;

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    int id;
    glm::vec2 position;  // window pixels, y down
};

struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};
    bool down = false;
};

struct AxisSettings {
    float sensitivity = 3.0f;  // units a second toward the target
    float gravity = 3.0f;      // units a second back to rest
    bool snap = true;          // reversing keys jumps to 0 first
};

class Input {
public:
    Input();

    // Feeding, between frames.
    void keyDown(Key key);
    void keyUp(Key key);
    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    void textInput(std::string_view utf8);
    void setAcceleration(glm::vec3 g);  // from a real sensor; emulation stops
    void releaseAll();                  // focus lost: every held key and pointer lets go

    // Turns what was fed since the last call into this frame's state; `seconds` (real time)
    // moves the axes.
    void beginFrame(float seconds);

    // Keys.
    bool key(Key key) const { return held_[index(key)]; }          // held now
    bool keyPressed(Key key) const { return pressed_[index(key)]; }  // went down this frame
    bool keyReleased(Key key) const { return released_[index(key)]; }
    bool anyKey() const;

    // Axes and buttons by name; an unknown name reads 0 / false.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonPressed(std::string_view name) const;
    bool buttonReleased(std::string_view name) const;
    AxisSettings& axisSettings() { return axisSettings_; }

    glm::vec3 acceleration() const;
    bool hasAccelerationSensor() const { return hasSensor_; }

    // Pointers: those down now, and this frame's events in the order they happened.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    // Text typed this frame (UTF-8).
    const std::string& typedText() const { return frameText_; }

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    float rawHorizontal() const;
    float rawVertical() const;
    static float smooth(float value, float target, float seconds, const AxisSettings& settings);

    struct KeyEdge {
        Key key;
        bool down;
    };

    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> pressed_{};
    std::array<bool, kKeyCount> released_{};
    std::vector<KeyEdge> pendingKeys_;
    std::vector<PointerEvent> pendingEvents_;
    std::vector<PointerEvent> frameEvents_;
    std::vector<Pointer> pointers_;
    std::string pendingText_;
    std::string frameText_;
    glm::vec2 mousePosition_{0.0f};
    AxisSettings axisSettings_;
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    glm::vec3 sensorAcceleration_{0.0f, 0.0f, -1.0f};
    bool hasSensor_ = false;
};

}  // namespace engine
