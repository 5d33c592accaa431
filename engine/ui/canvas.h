// The root of a UI tree. Everything below it with a RectTransform is laid out inside the
// window, at a scale that fits the reference frame (1280×720 by default) into the window:
// scale = min(width / 1280, height / 720). The canvas's own rectangle is the whole window, so
// stretched panels cover it and corner-anchored widgets keep to their corners.
// Canvases draw in `sortOrder` (lower first, ties in the order they were enabled).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas : public Component {
public:
    glm::vec2 referenceSize{1280.0f, 720.0f};
    int sortOrder = 0;

    float scaleFor(glm::vec2 windowSize) const;
    UiRect rect() const { return rect_; }
    float scale() const { return scale_; }
    void setLaidOut(const UiRect& rect, float scale) {
        rect_ = rect;
        scale_ = scale;
    }

    void onEnable() override;
    void onDisable() override;

private:
    UiRect rect_;
    float scale_ = 1.0f;
};

}  // namespace engine
