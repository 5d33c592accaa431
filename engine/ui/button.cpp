// Button: pressed state and guarded listener calls.
#include "engine/ui/button.h"

#include "engine/core/world.h"

namespace engine {

// Turns pointer calls into listener calls, all through `fire`, which gives the guard the event's
// name.
void Button::fire(UiEvent<>& event, const char* name) {
    event.invokeWrapped([&](auto&& call) { world().guard(this, name, call); });
}

void Button::pointerDown(const UiPointer& pointer) {
    pressedBy_ = pointer.id;
    fire(onPointerDown, "onPointerDown");
}

void Button::pointerUp(const UiPointer&) {
    // Cleared before the listeners run, so `pressed()` is already false for them.
    pressedBy_ = -1;
    fire(onPointerUp, "onPointerUp");
}

void Button::click(const UiPointer&) { fire(onClick, "onClick"); }

}  // namespace engine
