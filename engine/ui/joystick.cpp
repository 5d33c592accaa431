// The on-screen joystick. See joystick.h.
#include "engine/ui/joystick.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Applied on reading, so value_ stays raw. The remaining range is not rescaled: with dead zone
// 0.2, 0.2 reads 0 and 0.25 reads 0.25, or 1 when snapped.
float Joystick::shaped(float value, bool snap) const {
    if (std::fabs(value) <= deadZone) return 0.0f;
    if (snap) return value > 0.0f ? 1.0f : -1.0f;
    return value;
}

void Joystick::follow(glm::vec2 position) {
    const RectTransform* pad = getComponent<RectTransform>();
    if (pad == nullptr) return;
    const UiRect& rect = pad->rect();
    const glm::vec2 half = rect.size() * 0.5f;
    // Avoids dividing by a zero-sized pad, and the negated form also rejects NaN.
    if (!(half.x > 0.0f) || !(half.y > 0.0f)) return;
    glm::vec2 offset = (position - rect.centre()) / half;
    offset.y = -offset.y;  // the window's y runs down; the stick's up is +1
    const float length = glm::length(offset);
    // Pulls a drag beyond the rim back to the unit circle, keeping its direction: (1, 1) becomes
    // about (0.71, 0.71).
    if (length > 1.0f) offset /= length;
    value_ = offset;
    if (handle) {
        const float scale = pad->scale() > 0.0f ? pad->scale() : 1.0f;
        // Layout multiplies anchoredPosition by the scale, so pixels are divided by it here:
        // offset 0.5, half-size 100 and scale 2 give 25 units. The y flip is undone for the
        // window.
        handle->anchoredPosition = glm::vec2(offset.x, -offset.y) * half / scale * handleRange;
    }
}

void Joystick::release() {
    pointer_ = -1;
    value_ = glm::vec2(0.0f);
    if (handle) handle->anchoredPosition = glm::vec2(0.0f);
}

void Joystick::pointerDown(const UiPointer& pointer) {
    pointer_ = pointer.id;
    follow(pointer.position);
}

void Joystick::pointerUp(const UiPointer& pointer) {
    // Another finger lifting over the pad must not end the drag.
    if (pointer.id == pointer_) release();
}

void Joystick::onUpdate() {
    if (pointer_ < 0) return;
    const Input* input = findInput(world());
    if (input == nullptr) return;
    for (const Pointer& pointer : input->pointers()) {
        if (pointer.id != pointer_) continue;
        if (pointer.down) {
            follow(pointer.position);
        } else {
            release();
        }
        return;
    }
}

void Joystick::onDisable() { release(); }

}  // namespace engine
