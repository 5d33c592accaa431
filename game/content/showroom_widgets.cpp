// The showroom's widgets. See showroom_widgets.h.
#include "game/content/showroom_widgets.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widget_kit.h"

namespace game::showroom {

// Builds the pieces of the showroom's panels as objects under a given parent and returns the part
// the caller goes on to use. A card is the base for the larger widgets: button adds a Button to
// one, bar uses one as its track, and modal centres one on a dimming panel. The names given here
// matter later, because buttonCaption finds a caption by the name button gave it.
engine::GameObject& card(engine::World& world, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 colour) {
    engine::GameObject& object = ui::placed(world, name, parent, anchor, offset, size);
    auto& face = object.addComponent<engine::Image>();
    face.sprite = &ui::roundedSprite();
    face.colour = colour;
    return object;
}

// The box takes the anchor, offset and size, so the text inside can keep the plain `name` for
// itself.
engine::Text& label(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                    float fontSize, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour,
                    engine::HorizontalAlign align) {
    engine::GameObject& box = ui::placed(world, name + "Box", parent, anchor, offset, size);
    return ui::caption(world, box, name, shown, fontSize, colour, align, true);
}

engine::GameObject& button(engine::World& world, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, const std::string& line, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size, glm::vec4 colour, float captionSize) {
    engine::GameObject& object = card(world, name, parent, anchor, offset, size, colour);
    object.addComponent<engine::Button>();
    if (line.empty()) {
        ui::caption(world, object, name + "Caption", caption, captionSize);
        return object;
    }
    engine::GameObject& top = ui::placed(world, name + "Top", object, {0.5f, 0.36f}, {0.0f, 0.0f}, {size.x - 12.0f, size.y * 0.5f});
    ui::caption(world, top, name + "Caption", caption, captionSize);
    engine::GameObject& bottom = ui::placed(world, name + "Bottom", object, {0.5f, 0.78f}, {0.0f, 0.0f}, {size.x - 12.0f, size.y * 0.32f});
    ui::caption(world, bottom, name + "Line", line, 17.0f, {1.0f, 1.0f, 1.0f, 0.82f});
    return object;
}

// Matches by name because a two-line button holds two texts, and the second line must not be taken
// for the caption.
engine::Text& buttonCaption(engine::GameObject& button) {
    for (engine::Text* text : button.getComponentsInChildren<engine::Text>(true)) {
        if (text->gameObject().name() == button.name() + "Caption") return *text;
    }
    // Without a match the first text found is used, so the button must hold at least one.
    return *button.getComponentInChildren<engine::Text>(true);
}

engine::Image& bar(engine::World& world, engine::GameObject& parent, const std::string& name, glm::vec2 offset,
                   glm::vec2 size, glm::vec4 colour) {
    engine::GameObject& track = card(world, name + "Track", parent, {0.0f, 0.0f}, offset, size, {0.12f, 0.12f, 0.18f, 1.0f});
    engine::GameObject& fill = world.createObject(name, &track);
    // Stretched over the whole track, so a fillAmount of 0.25 on a 200 wide bar covers 50.
    fill.addComponent<engine::RectTransform>().stretchToParent();
    auto& image = fill.addComponent<engine::Image>();
    image.sprite = &ui::roundedSprite();
    image.colour = colour;
    image.fill = engine::Image::Fill::HorizontalFromLeft;
    // Starts empty; the caller sets the fraction on the returned Image.
    image.fillAmount = 0.0f;
    return image;
}

engine::GameObject& modal(engine::World& world, engine::GameObject& canvas, const std::string& name, glm::vec2 cardSize) {
    engine::GameObject& panel = world.createObject(name, &canvas);
    panel.addComponent<engine::RectTransform>().stretchToParent();
    panel.addComponent<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.6f};
    engine::GameObject& box = card(world, name + "Card", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize, {0.07f, 0.07f, 0.15f, 1.0f});
    // The panel is what gets hidden, not the returned card, so showing the dialog means activating
    // the card's parent.
    panel.setActive(false);
    return box;
}

}  // namespace game::showroom
