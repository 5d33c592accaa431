// The settings screens' widgets. See settings_widgets.h.
#include "game/settings/settings_widgets.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widget_kit.h"

namespace game::settings_ui {

// Children added to the layer are hidden with it, so a caller can build a whole dialog under it
// and then show it with a single setActive(true).
engine::GameObject& dimmedLayer(engine::World& world, engine::GameObject& parent, const std::string& name) {
    engine::GameObject& layer = ui::placed(world, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 720.0f});
    // Stretching makes the layer follow its parent's size, so the 1280 by 720 above is only what
    // it is placed with.
    layer.getComponent<engine::RectTransform>()->stretchToParent();
    layer.addComponent<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.6f};
    layer.setActive(false);
    return layer;
}

// Also the base of every button here, so a change to the face or its sprite shows on both.
engine::GameObject& card(engine::World& world, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 colour) {
    engine::GameObject& object = ui::placed(world, name, parent, anchor, offset, size);
    auto& face = object.addComponent<engine::Image>();
    // The image is given the sprite's address, so the sprite must outlive it.
    face.sprite = &ui::roundedSprite();
    face.colour = colour;
    return object;
}

// The card comes first and supplies the face that the Button component sits on. No click action is
// set: callers bind onClick, through the returned object or by looking up `name`.
engine::GameObject& button(engine::World& world, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                           glm::vec4 colour, float captionSize) {
    engine::GameObject& object = card(world, parent, name, anchor, offset, size, colour);
    object.addComponent<engine::Button>();
    ui::caption(world, object, name + "Text", caption, captionSize);
    return object;
}

// Returns the Text rather than its object, so that a caller can go on to change what is shown or
// how.
engine::Text& label(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize, glm::vec4 colour,
                    engine::HorizontalAlign align) {
    engine::GameObject& object = ui::placed(world, name, parent, anchor, offset, size);
    auto& text = object.addComponent<engine::Text>(shown);
    text.fontSize = fontSize;
    text.colour = colour;
    text.horizontal = align;
    // Centred in height, so a row's caption lines up with the button of equal height beside it.
    text.vertical = engine::VerticalAlign::Middle;
    return text;
}

}  // namespace game::settings_ui
