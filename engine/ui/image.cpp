// Image quads, with the horizontal fill cutting both the rectangle and the texture coordinates,
// and nine-sliced sprites cut into corners, edges and centre.
#include "engine/ui/image.h"

#include <algorithm>

#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void addNineSlice(UiDrawList& list, const UiQuad& whole, const UiImage& image, float scale) {
    const glm::vec2 size = whole.max - whole.min;
    const float wanted = std::max(0.0f, image.borderUnits * scale);
    // A widget smaller than two corners shrinks them alike, so the shape stays symmetric.
    const float corner = std::min({wanted, size.x * 0.5f, size.y * 0.5f});
    auto uvOf = [&](int pixels) {
        return std::min(0.5f, static_cast<float>(image.border) / static_cast<float>(std::max(1, pixels)));
    };
    const glm::vec2 uvBorder{uvOf(image.width), uvOf(image.height)};
    const float xs[4] = {whole.min.x, whole.min.x + corner, whole.max.x - corner, whole.max.x};
    const float ys[4] = {whole.min.y, whole.min.y + corner, whole.max.y - corner, whole.max.y};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.x, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] <= ys[row]) continue;
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column]) continue;
            UiQuad piece = whole;
            piece.min = {xs[column], ys[row]};
            piece.max = {xs[column + 1], ys[row + 1]};
            piece.uvMin = {us[column], vs[row]};
            piece.uvMax = {us[column + 1], vs[row + 1]};
            list.quads.push_back(piece);
        }
    }
}

void Image::draw(UiDrawList& list, const UiRect& rect, float scale) {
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
    if (sprite != nullptr && sprite->border > 0) {
        addNineSlice(list, quad, *sprite, scale);
        return;
    }
    list.quads.push_back(quad);
}

}  // namespace engine
