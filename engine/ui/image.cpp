// Image quads, with the horizontal fill cutting both the rectangle and the texture coordinates.
#include "engine/ui/image.h"

#include <algorithm>

#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::draw(UiDrawList& list, const UiRect& rect, float /*scale*/) {
    UiQuad quad;
    quad.min = rect.min;
    quad.max = rect.max;
    quad.colour = colour;
    quad.image = sprite;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill != Fill::None) {
        if (amount <= 0.0f) return;
        const float width = rect.size().x * amount;
        if (fill == Fill::HorizontalFromLeft) {
            quad.max.x = rect.min.x + width;
            quad.uvMax.x = amount;
        } else {
            quad.min.x = rect.max.x - width;
            quad.uvMin.x = 1.0f - amount;
        }
    }
    // The object's turn about the screen's axis (z) turns the image about its pivot.
    const float turn = transform().localEulerAngles().z;
    if (turn != 0.0f) {
        const auto* layout = gameObject().getComponent<RectTransform>();
        const glm::vec2 pivot = layout != nullptr ? layout->pivot : glm::vec2(0.5f);
        quad.turn = glm::radians(turn);
        quad.turnCentre = rect.min + pivot * rect.size();
    }
    list.quads.push_back(quad);
}

}  // namespace engine
