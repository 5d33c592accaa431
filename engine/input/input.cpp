// Input state: fed events become one frame's state in beginFrame.
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Collects key, pointer and text events in pending queues and turns them into one stable frame
// state when beginFrame runs. Queries for keys, buttons, axes and pointers read only that state,
// so their answers do not change while events arrive between frames. Acceleration from a sensor is
// the exception: it bypasses the queues and is visible at once. The reserved sizes are starting
// capacities, not limits.
constexpr std::size_t kReservedEvents = 64;
constexpr std::size_t kReservedPointers = 10;
constexpr std::size_t kReservedText = 64;
}  // namespace

Input::Input() {
    pendingKeys_.reserve(kReservedEvents);
    pendingEvents_.reserve(kReservedEvents);
    frameEvents_.reserve(kReservedEvents);
    pointers_.reserve(kReservedPointers);
    pendingText_.reserve(kReservedText);
    frameText_.reserve(kReservedText);
}

void Input::keyDown(Key key) { pendingKeys_.push_back({key, true}); }
void Input::keyUp(Key key) { pendingKeys_.push_back({key, false}); }

void Input::pointerDown(int id, glm::vec2 position) {
    pendingEvents_.push_back({PointerEvent::Type::Down, id, position});
}
void Input::pointerMove(int id, glm::vec2 position) {
    pendingEvents_.push_back({PointerEvent::Type::Move, id, position});
}
void Input::pointerUp(int id, glm::vec2 position) {
    pendingEvents_.push_back({PointerEvent::Type::Up, id, position});
}
void Input::textInput(std::string_view utf8) { pendingText_.append(utf8); }

void Input::setAcceleration(glm::vec3 g) {
    sensorAcceleration_ = g;
    // Nothing here resets this flag, so after the first reading acceleration() stays with the
    // sensor value and no longer follows the keys.
    hasSensor_ = true;
}

// Queues ordinary releases instead of clearing state, so keys still read as held until the next
// beginFrame, which then reports them as released. pointerUp appends to the pending events and
// leaves pointers_ alone, which keeps the loop over pointers_ valid.
void Input::releaseAll() {
    for (int k = 0; k < kKeyCount; ++k) {
        if (held_[static_cast<std::size_t>(k)]) keyUp(static_cast<Key>(k));
    }
    for (const Pointer& pointer : pointers_) pointerUp(pointer.id, pointer.position);
}

void Input::beginFrame(float seconds) {
    pressed_.fill(false);
    released_.fill(false);
    for (const KeyEdge& edge : pendingKeys_) {
        const std::size_t at = index(edge.key);
        // Only a change of the held state counts as an edge, so a second down for a held key does
        // nothing. A down and an up queued in one frame set both pressed_ and released_ and leave
        // held_ false.
        if (edge.down && !held_[at]) {
            pressed_[at] = true;
            held_[at] = true;
        } else if (!edge.down && held_[at]) {
            released_[at] = true;
            held_[at] = false;
        }
    }
    pendingKeys_.clear();

    frameEvents_.clear();
    for (const PointerEvent& event : pendingEvents_) {
        frameEvents_.push_back(event);
        if (event.id == kMousePointer) mousePosition_ = event.position;
        auto found = std::find_if(pointers_.begin(), pointers_.end(),
                                  [&](const Pointer& pointer) { return pointer.id == event.id; });
        switch (event.type) {
            case PointerEvent::Type::Down:
                // A second Down for a known id only moves the pointer, so an id appears at most
                // once in pointers_.
                if (found == pointers_.end()) {
                    pointers_.push_back({event.id, event.position, true});
                } else {
                    found->position = event.position;
                }
                break;
            case PointerEvent::Type::Move:
                // A mouse moving with no button down has no entry here; its move still reaches
                // frameEvents_ and mousePosition_.
                if (found != pointers_.end()) found->position = event.position;
                break;
            case PointerEvent::Type::Up:
                if (found != pointers_.end()) pointers_.erase(found);
                break;
        }
    }
    pendingEvents_.clear();

    frameText_.assign(pendingText_);
    pendingText_.clear();

    // Must follow the key loop, because the raw targets are computed from held_.
    horizontal_ = smooth(horizontal_, rawHorizontal(), seconds, axisSettings_);
    vertical_ = smooth(vertical_, rawVertical(), seconds, axisSettings_);
}

// Moves value toward target by at most rate times seconds. At sensitivity 3 and 0.1 s, 0 heading
// for 1 becomes 0.3; with snap, -0.6 heading for 1 is first set to 0 and also ends at 0.3. Within
// one step the target itself is returned, so the axis never overshoots and comes to rest at
// exactly 0.
float Input::smooth(float value, float target, float seconds, const AxisSettings& settings) {
    if (settings.snap && target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) {
        value = 0.0f;
    }
    const float rate = target == 0.0f ? settings.gravity : settings.sensitivity;
    const float step = rate * seconds;
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

float Input::rawHorizontal() const {
    float value = 0.0f;
    // Two keys for the same direction count once, and opposite directions cancel to 0.
    if (key(Key::D) || key(Key::Right)) value += 1.0f;
    if (key(Key::A) || key(Key::Left)) value -= 1.0f;
    return value;
}

float Input::rawVertical() const {
    float value = 0.0f;
    if (key(Key::W) || key(Key::Up)) value += 1.0f;
    if (key(Key::S) || key(Key::Down)) value -= 1.0f;
    return value;
}

bool Input::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool held) { return held; });
}

float Input::axis(std::string_view name) const {
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return 0.0f;
}

float Input::axisRaw(std::string_view name) const {
    if (name == "Horizontal") return rawHorizontal();
    if (name == "Vertical") return rawVertical();
    return 0.0f;
}

bool Input::button(std::string_view name) const {
    if (name == "Jump") return key(Key::Space);
    if (name == "Shift") return key(Key::LeftShift) || key(Key::RightShift);
    return false;
}

bool Input::buttonPressed(std::string_view name) const {
    if (name == "Jump") return keyPressed(Key::Space);
    // Either key's edge counts, so pressing the second Shift while the first is held reads as a
    // new press.
    if (name == "Shift") return keyPressed(Key::LeftShift) || keyPressed(Key::RightShift);
    return false;
}

bool Input::buttonReleased(std::string_view name) const {
    if (name == "Jump") return keyReleased(Key::Space);
    if (name == "Shift") return keyReleased(Key::LeftShift) || keyReleased(Key::RightShift);
    return false;
}

glm::vec3 Input::acceleration() const {
    if (hasSensor_) return sensorAcceleration_;
    // Uses the smoothed axis, so the emulated tilt ramps up and down instead of jumping.
    return {horizontal_, 0.0f, -1.0f};
}

}  // namespace engine
