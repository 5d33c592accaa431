// The pieces the game's screens are built from: soft-edged sprites made once (a disc for dials
// and round buttons, a rounded rectangle for cards and buttons, nine-sliced so its corners keep
// `kCornerRadius` reference units at any size), an object placed by an anchor, and a caption
// that fills its parent.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
class World;
}

namespace game::ui {

inline constexpr float kCornerRadius = 18.0f;  // reference units, every rounded widget

const engine::UiImage& discSprite();
const engine::UiImage& roundedSprite();

// An object under `parent` with its pivot at `anchor` (fractions of the parent), `offset` from
// there, `size` in reference units.
engine::GameObject& placed(engine::World& world, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size);

// A text filling `parent`, centred vertically and aligned as asked.
engine::Text& caption(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                      float size, glm::vec4 colour = glm::vec4(1.0f),
                      engine::HorizontalAlign align = engine::HorizontalAlign::Centre, bool wrap = false);

}  // namespace game::ui
