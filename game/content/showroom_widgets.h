// The widgets the showroom's panels are made of, in the title screen's style (rounded cards
// and buttons, nine-sliced: game/ui/widget_kit.h): a card, a button with a caption and an
// optional second line, a label, a bar drawn filled to a fraction, and the binding of a
// button's click to a component's operation through a weak handle.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game::showroom {

inline constexpr glm::vec4 kPanel{0.03f, 0.03f, 0.08f, 0.82f};
inline constexpr glm::vec4 kAccent{1.0f, 0.55f, 0.1f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.85f, 0.25f, 1.0f};
inline constexpr glm::vec4 kMuted{0.85f, 0.87f, 0.95f, 0.85f};

engine::GameObject& card(engine::World& world, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 colour);

// A text in a box of its own under `parent`.
engine::Text& label(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                    float fontSize, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour = glm::vec4(1.0f),
                    engine::HorizontalAlign align = engine::HorizontalAlign::Centre);

// A button named `name`; its caption is the Text "<name>Caption", the second line (when given)
// "<name>Line".
engine::GameObject& button(engine::World& world, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, const std::string& line, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size, glm::vec4 colour, float captionSize = 26.0f);
engine::Text& buttonCaption(engine::GameObject& button);

// A bar: a dark track named `name` + "Track" and, filling it from the left, the Image `name`.
engine::Image& bar(engine::World& world, engine::GameObject& parent, const std::string& name, glm::vec2 offset,
                   glm::vec2 size, glm::vec4 colour);

// A full-window panel (hidden) that dims what is under it and takes every click, with a card
// in the middle: returns the card.
engine::GameObject& modal(engine::World& world, engine::GameObject& canvas, const std::string& name, glm::vec2 cardSize);

// Binds a click on the Button of `buttonObject` to `operation(component)`; a click after the
// component is gone does nothing.
template <typename T, typename Operation>
void onClick(engine::GameObject& buttonObject, T& component, Operation operation) {
    engine::Button* pressed = buttonObject.getComponent<engine::Button>();
    if (pressed == nullptr) return;
    const engine::Handle<T> self(component);
    pressed->onClick.add([self, operation] {
        if (T* target = self.get()) operation(*target);
    });
}

}  // namespace game::showroom
