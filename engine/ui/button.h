// A button: listeners for pointer-down, pointer-up and click, each list able to add, remove
// and clear. A click is a pointer going down and up on this same button; pointer-up comes to
// the button that got the down wherever the pointer is released. Listeners run inside the
// world's guard, so one that fails is logged and the others still run.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onClick;

    bool pressed() const { return pressedBy_ >= 0; }

    void pointerDown(const UiPointer& pointer) override;
    void pointerUp(const UiPointer& pointer) override;
    void click(const UiPointer& pointer) override;
    void onDisable() override { pressedBy_ = -1; }

private:
    void fire(UiEvent<>& event, const char* name);
    int pressedBy_ = -1;
};

}  // namespace engine
