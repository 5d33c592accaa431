// The lobby's INVENTORY menu: each time it opens it lists the motorcycles the player owns with
// their stat levels, the bore-up, the rental and its races left, the skin and rim colour bought,
// which motorcycle is selected, and a "ShowRoom" button into the showroom (the lobby's handler
// binds every button of that name).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace game {

// The panel's text, rebuilt from the current player record and the profile store on each
// opening.
class InventoryPanel : public engine::Component {
public:
    engine::Handle<engine::Text> listText;

    void onEnable() override;
    void Refresh();
};

// What the panel says, line by line (also what tests read).
std::string inventoryText();

// Builds the "inventory" menu panel (hidden) under the title scene's canvas, with its BACK
// button "Lobby" like the other sub-menus.
engine::GameObject& buildInventoryPanel(engine::World& world, engine::GameObject& canvas);

}  // namespace game
