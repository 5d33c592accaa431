// The lobby's ABOUT menu ("about"): the version, the controls, the libraries and fonts with
// their licences, a page at a time (AboutPages, game/effects/about_pages.h) with PREVIOUS and
// NEXT, and BACK to the lobby.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

void buildAboutPanel(engine::World& world, engine::GameObject& canvas);

}  // namespace game
