// A UI component that draws: it adds quads for its object's rectangle to the frame's draw
// list. Image and Text derive from it. `raycastTarget` says whether pointers can hit it (a
// decorative image lets them through to what lies below).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class UiGraphic : public Component {
public:
    bool raycastTarget = true;
    // `scale` is the canvas's pixels per reference unit.
    virtual void draw(UiDrawList& list, const UiRect& rect, float scale) = 0;
};

}  // namespace engine
