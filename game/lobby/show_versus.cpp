// See show_versus.h.
#include "game/lobby/show_versus.h"

#include "engine/core/game_object.h"

namespace game {

namespace {
// Switches on the picture at index `shown` and the others off; with three pictures and 1, only the
// second stays. An index outside the list hides them all.
void showOnly(const std::vector<engine::ObjectHandle>& pictures, int shown) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (engine::GameObject* picture = pictures[i].get()) picture->setActive(static_cast<int>(i) == shown);
    }
}
}  // namespace

engine::Handle<showVersus> showVersus::instance;

void showVersus::onCreate() {
    if (instance.empty()) instance = this;
}

void showVersus::onDestroy() {
    // Only the registered component clears the slot.
    if (instance.get() == this) instance.reset();
}

void showVersus::showOff(int player, int musuh) {
    showOnly(playerUse, player);
    showOnly(botUse, musuh);
}

}  // namespace game
