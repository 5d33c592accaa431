// An on-screen joystick: a round pad that a pointer drags. While a pointer that went down on it
// is held, `horizontal()` and `vertical()` give its offset from the pad's centre as a fraction
// of the pad's half-size (x to the right, y up), each in -1..1 and together inside the unit
// circle; on release both return to 0. Below `deadZone` the value reads 0. With `snapX` /
// `snapY` an axis reads only -1, 0 or 1 (its sign past the dead zone). The knob (`handle`, a
// child with a RectTransform) is moved to show the offset.
// A press anywhere on the pad counts (automation presses a named child at an edge to push the
// stick that way); the drag follows the pointer through Input, so it keeps working when the
// pointer leaves the pad.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

class Joystick : public Selectable {
public:
    float deadZone = 0.0f;  // 0..1 of the pad's half-size
    bool snapX = false;
    bool snapY = false;
    float handleRange = 1.0f;  // how far the knob travels, in half-sizes of the pad
    Handle<RectTransform> handle;

    float horizontal() const { return shaped(value_.x, snapX); }
    float vertical() const { return shaped(value_.y, snapY); }
    glm::vec2 direction() const { return {horizontal(), vertical()}; }
    bool held() const { return pointer_ >= 0; }

    void pointerDown(const UiPointer& pointer) override;
    void pointerUp(const UiPointer& pointer) override;
    void onUpdate() override;
    void onDisable() override;

private:
    float shaped(float value, bool snap) const;
    void follow(glm::vec2 position);
    void release();

    int pointer_ = -1;
    glm::vec2 value_{0.0f};
};

}  // namespace engine
