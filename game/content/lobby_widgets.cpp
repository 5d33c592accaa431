// The title scene's widgets. See lobby_widgets.h.
#include "game/content/lobby_widgets.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/menu.h"
#include "game/ui/widget_kit.h"

namespace game::lobby_widgets {

using engine::GameObject;
using ui::placed;

// Turns plain values into UI objects under a parent and hands them back, so a caller can go on
// adding to them. A button is a card with a Button component and one to three texts, each named
// after the button plus a suffix. markNotInThisBuild later finds those texts by the same suffixes,
// so the names in both functions have to change together. menuPanel stands apart from these: it
// makes a full-screen object that carries a Menu.
engine::Text& text(engine::World& world, GameObject& parent, const std::string& name, const std::string& shown,
                   float size, glm::vec4 colour, engine::HorizontalAlign align) {
    return ui::caption(world, parent, name, shown, size, colour, align, true);
}

GameObject& card(engine::World& world, const std::string& name, GameObject& parent, glm::vec2 anchor,
                 glm::vec2 offset, glm::vec2 size, glm::vec4 colour) {
    GameObject& object = placed(world, name, parent, anchor, offset, size);
    auto& face = object.addComponent<engine::Image>();
    // The image is given the sprite's address, not a copy, so the colour is what tells one card
    // from another.
    face.sprite = &ui::roundedSprite();
    face.colour = colour;
    return object;
}

GameObject& button(engine::World& world, GameObject& parent, const std::string& name, const std::string& caption,
                   const std::string& line, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour,
                   float captionSize, const std::string& cost) {
    GameObject& object = card(world, name, parent, anchor, offset, size, colour);
    object.addComponent<engine::Button>();
    const bool lined = !line.empty(), priced = !cost.empty();
    // With neither line nor cost the caption is put straight into the button and has its whole
    // area; the other cases give every text a part of its own.
    if (!lined && !priced) {
        text(world, object, name + "Caption", caption, captionSize);
        return object;
    }
    // Keeps 16 units of the width free: the rows of a 200 wide button are 184 wide.
    const float width = size.x - 16.0f;
    if (!lined) {
        // A low button: the caption over its cost, each in its own part of the height.
        GameObject& top = placed(world, name + "Top", object, {0.5f, 0.0f}, {0.0f, 4.0f}, {width, size.y * 0.56f});
        text(world, top, name + "Caption", caption, captionSize);
        // Both parts here take a share of the button's height, so they shrink with it. The rows
        // further down have fixed heights and only their anchors follow the button.
        GameObject& price = placed(world, name + "Price", object, {0.5f, 1.0f}, {0.0f, -6.0f}, {width, size.y * 0.34f});
        text(world, price, name + "Cost", cost, 18.0f, {1.0f, 0.88f, 0.35f, 1.0f});
        return object;
    }
    // Two rows (a caption over its line), or three with the cost.
    GameObject& top = placed(world, name + "Top", object, {0.5f, priced ? 0.3f : 0.36f}, {0.0f, 0.0f}, {width, 40.0f});
    text(world, top, name + "Caption", caption, 30.0f);
    GameObject& bottom = placed(world, name + "Bottom", object, {0.5f, priced ? 0.6f : 0.74f}, {0.0f, 0.0f},
                                {width, priced ? 26.0f : 30.0f});
    text(world, bottom, name + "Line", line, 18.0f, {1.0f, 1.0f, 1.0f, 0.8f});
    if (priced) {
        GameObject& price = placed(world, name + "Price", object, {0.5f, 0.82f}, {0.0f, 0.0f}, {width, 26.0f});
        text(world, price, name + "Cost", cost, 19.0f, {1.0f, 0.88f, 0.35f, 1.0f});
    }
    return object;
}

void markNotInThisBuild(GameObject& entry) {
    if (auto* press = entry.getComponent<engine::Button>()) press->interactable = false;
    if (auto* face = entry.getComponent<engine::Image>()) face->colour = {0.06f, 0.06f, 0.09f, 0.7f};
    engine::Text* caption = nullptr;
    engine::Text* line = nullptr;
    engine::Text* cost = nullptr;
    for (engine::Text* label : entry.getComponentsInChildren<engine::Text>(true)) {
        label->colour.a = 0.45f;
        const std::string& part = label->gameObject().name();
        // The match is on the entry's present name, so an entry renamed after button() built it
        // keeps its old words.
        if (part == entry.name() + "Caption") caption = label;
        if (part == entry.name() + "Line") line = label;
        if (part == entry.name() + "Cost") cost = label;
    }
    // Only one text gets the notice. On a button with a line and a cost the line says it, and the
    // cost just stays dimmed.
    if (line != nullptr) {
        line->text = "coming soon";
    } else if (cost != nullptr) {
        cost->text = "coming soon";  // a button with a caption and a cost only
    } else if (caption != nullptr) {
        caption->text += "\nsoon";  // a button without a second line says it on its caption
    }
}

GameObject& menuPanel(engine::World& world, GameObject& canvas, const char* name, bool visible) {
    GameObject& panel = world.createObject(name, &canvas);
    panel.addComponent<engine::RectTransform>().stretchToParent();
    auto& menu = panel.addComponent<Menu>();
    menu.menuName = name;
    menu.open = visible;
    // The menu's flag and the object's active state are set from the same value, so they agree
    // from the start.
    panel.setActive(visible);
    return panel;
}

}  // namespace game::lobby_widgets
