// Where a UI object sits inside its parent's rectangle: anchors, pivot, offset and size.
//
// Coordinates are those of the window: x right, y down, (0,0) the parent's top-left corner.
// The anchors (minimum and maximum corner, fractions of the parent) mark a box in the parent;
// `sizeDelta` is added to that box's size, and `anchoredPosition` places the pivot relative to
// the box's pivot point. Offsets and sizes are in reference units (the canvas's 1280×720 frame)
// and are multiplied by the canvas scale. The UI system writes the resulting `rect()` each frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Shorthands for the common layouts.
    void stretchToParent() {
        anchorMin = glm::vec2(0.0f);
        anchorMax = glm::vec2(1.0f);
        sizeDelta = glm::vec2(0.0f);
        anchoredPosition = glm::vec2(0.0f);
    }
    void anchorAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        anchorMin = anchorMax = pivot = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }

    // The rectangle inside `parent` in window pixels, at `scale` pixels per reference unit.
    UiRect layout(const UiRect& parent, float scale) const;

    // The last laid-out rectangle and scale (written by the UI system).
    const UiRect& rect() const { return rect_; }
    float scale() const { return scale_; }
    void setLaidOut(const UiRect& rect, float scale) {
        rect_ = rect;
        scale_ = scale;
    }

private:
    UiRect rect_;
    float scale_ = 1.0f;
};

}  // namespace engine
