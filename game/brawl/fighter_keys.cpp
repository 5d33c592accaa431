// The strike keys. See fighter_keys.h.
#include "game/brawl/fighter_keys.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/brawl/figura_controller.h"

namespace game {

// Turns key presses into strikes, once a frame. Both keys may go down in the same frame: the punch
// is tried first and, once begun, sets stilPlay, so the kick is refused.
void FighterKeys::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    figuraController* fighter = getComponent<figuraController>();
    if (input == nullptr || fighter == nullptr) return;
    if (input->keyPressed(punchKey)) fighter->Pouching();
    if (input->keyPressed(kickKey)) fighter->Kicking();
}

}  // namespace game
