// The screens' building pieces. See widget_kit.h.
#include "game/ui/widget_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace game::ui {

namespace {
// A white sprite whose alpha is 1 inside the shape and fades over one pixel at its edge;
// `inside` gives the distance of a pixel centre inside the edge (negative outside).
template <typename Inside>
engine::UiImage softShape(int size, Inside inside) {
    engine::UiImage image;
    image.width = image.height = size;
    image.pixels.resize(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float edge = std::clamp(inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>((y * size + x) * 4);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(edge * 255.0f);
        }
    }
    image.revision = 1;
    return image;
}
}  // namespace

const engine::UiImage& discSprite() {
    static const engine::UiImage disc =
        softShape(128, [](float x, float y) { return 64.0f - std::hypot(x - 64.0f, y - 64.0f); });
    return disc;
}

const engine::UiImage& roundedSprite() {
    static const engine::UiImage rounded = [] {
        // Drawn at twice the on-screen size, so the one-pixel fade stays a crisp edge on large
        // windows too; nine-sliced at the corner radius.
        static constexpr int kSize = 96;
        static constexpr float kRadius = 2.0f * kCornerRadius;
        engine::UiImage image = softShape(kSize, [](float x, float y) {
            static constexpr float kFar = static_cast<float>(kSize) - kRadius;
            const float cx = std::clamp(x, kRadius, kFar), cy = std::clamp(y, kRadius, kFar);
            return kRadius - std::hypot(x - cx, y - cy);
        });
        image.border = static_cast<int>(kRadius);
        image.borderUnits = kCornerRadius;
        return image;
    }();
    return rounded;
}

engine::GameObject& placed(engine::World& world, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().anchorAt(anchor, offset, size);
    return object;
}

engine::Text& caption(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                      float size, glm::vec4 colour, engine::HorizontalAlign align, bool wrap) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::RectTransform>().stretchToParent();
    auto& widget = object.addComponent<engine::Text>(shown);
    widget.fontSize = size;
    widget.colour = colour;
    widget.horizontal = align;
    widget.vertical = engine::VerticalAlign::Middle;
    widget.wrap = wrap;
    return widget;
}

}  // namespace game::ui
