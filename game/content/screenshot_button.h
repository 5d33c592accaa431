// The lobby's camera button ("Screenshot", top right): takes a screenshot through the screen
// tools (game/effects/screen_tools.h), the same as F12. The lobby panel it sits on is the
// layer the lobby's screenshots hide, so the picture is the backdrop without the buttons.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

void addScreenshotButton(engine::World& world, engine::GameObject& lobbyPanel);

}  // namespace game
