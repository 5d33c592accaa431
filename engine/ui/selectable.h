// A UI component that pointers act on: the UI system sends it pointer-down, pointer-up and
// click (down and up on the same selectable, by the same pointer). It receives nothing while
// not interactable, disabled or on an inactive object. Button, InputField and Dropdown derive
// from it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct UiPointer {
    int id;              // kMousePointer (0) or a touch
    glm::vec2 position;  // window pixels
};

class Selectable : public Component {
public:
    bool interactable = true;

    bool receivesPointers() const { return interactable && isActiveAndEnabled(); }

    // Called by the UI system (inside the world's guard).
    virtual void pointerDown(const UiPointer&) {}
    virtual void pointerUp(const UiPointer&) {}
    virtual void click(const UiPointer&) {}
    // Focus moved elsewhere (a pointer went down on something else).
    virtual void focusLost() {}
};

}  // namespace engine
