// Scene 0, the title and lobby: a night backdrop with the game's name, the sign-up panel
// (shown when there is no profile), the "title" lobby with every mode and menu button, the
// menus "joki", "selectmap", "inventory", "about" and "misi", the two alerts with their shared
// message "pesan", and the loading panels. The controllers (menus, alerts, title info, the
// lobby buttons and the account controller) find these by name.
#pragma once

namespace engine {
class World;
}

namespace game {

// The title scene's content (scene 0, scenes.h).
void buildTitleScene(engine::World& world);

}  // namespace game
