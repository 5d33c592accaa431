// The few widgets the settings and pause screens are made of, in the race screen's look:
// a dimmed full-screen layer that takes every click under a dialog, an opaque card, a
// rounded button with its caption ("<name>Text"), and a label (a Text on the object `name`).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game::settings_ui {

inline constexpr glm::vec4 kCard{0.06f, 0.06f, 0.12f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.55f, 0.1f, 1.0f};
inline constexpr glm::vec4 kBlue{0.2f, 0.45f, 0.9f, 0.95f};
inline constexpr glm::vec4 kGreen{0.2f, 0.7f, 0.35f, 0.95f};
inline constexpr glm::vec4 kRed{0.7f, 0.2f, 0.2f, 0.95f};
inline constexpr glm::vec4 kGrey{0.22f, 0.22f, 0.3f, 0.95f};
inline constexpr glm::vec4 kLight{0.92f, 0.92f, 0.96f, 1.0f};

// A full-screen object under `parent` whose dim image catches every pointer, hidden.
engine::GameObject& dimmedLayer(engine::World& world, engine::GameObject& parent, const std::string& name);
engine::GameObject& card(engine::World& world, engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 colour = kCard);
engine::GameObject& button(engine::World& world, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                           glm::vec4 colour, float captionSize = 26.0f);
engine::Text& label(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize, glm::vec4 colour = kLight,
                    engine::HorizontalAlign align = engine::HorizontalAlign::Centre);

}  // namespace game::settings_ui
