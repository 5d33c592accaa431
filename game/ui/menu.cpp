// A panel. See menu.h.
#include "game/ui/menu.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void Menu::Open() {
    open = true;
    gameObject().setActive(true);
}

void Menu::Close() {
    engine::logInfo("Close");
    open = false;
    gameObject().setActive(false);
}

}  // namespace game
