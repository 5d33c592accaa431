// The title scene's widgets, shared by its panels and its MAP menu: rounded cards, buttons with
// a caption and up to two more lines, a menu panel, the dimmed look of a place this build does
// not have yet, and the lobby's two colours.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game::lobby_widgets {

inline constexpr glm::vec4 kPanel{0.04f, 0.04f, 0.1f, 0.86f};
inline constexpr glm::vec4 kAccent{1.0f, 0.55f, 0.1f, 1.0f};

// A wrapping text filling `parent`.
engine::Text& text(engine::World& world, engine::GameObject& parent, const std::string& name, const std::string& shown,
                   float size, glm::vec4 colour = glm::vec4(1.0f),
                   engine::HorizontalAlign align = engine::HorizontalAlign::Centre);

// A rounded card placed by `anchor` and `offset` (ui::placed).
engine::GameObject& card(engine::World& world, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 colour);

// A button with a caption and, optionally, a second line and (in gold, a mode's) a cost under
// it. Its texts are named <name>Caption, <name>Line and <name>Cost.
engine::GameObject& button(engine::World& world, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, const std::string& line, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size, glm::vec4 colour, float captionSize = 28.0f, const std::string& cost = {});

// A place whose scene this build does not have yet stays on the screen but cannot be chosen:
// its search or scene change would end on nothing and leave the player under the loading
// panel. Its line says "coming soon" (without a line its cost does; with neither, "soon" goes
// under its caption).
void markNotInThisBuild(engine::GameObject& entry);

// A full-screen panel with a `Menu` of that name, shown when `visible`.
engine::GameObject& menuPanel(engine::World& world, engine::GameObject& canvas, const char* name, bool visible);

}  // namespace game::lobby_widgets
