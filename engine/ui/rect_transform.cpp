// Rect layout: anchors box, plus size, pivot placed at the offset.
#include "engine/ui/rect_transform.h"

namespace engine {

UiRect RectTransform::layout(const UiRect& parent, float scale) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 boxMin = parent.min + anchorMin * parentSize;
    const glm::vec2 boxMax = parent.min + anchorMax * parentSize;
    const glm::vec2 size = (boxMax - boxMin) + sizeDelta * scale;
    const glm::vec2 pivotAt = boxMin + pivot * (boxMax - boxMin) + anchoredPosition * scale;
    UiRect rect;
    rect.min = pivotAt - pivot * size;
    rect.max = rect.min + size;
    return rect;
}

}  // namespace engine
