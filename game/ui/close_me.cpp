// See close_me.h.
#include "game/ui/close_me.h"

#include "game/ui/own_button.h"

namespace game {

// Creation binds the button's click to CLose(), which deactivates `target`, or does nothing when
// that handle is empty.
void CloseMe::onCreate() { onOwnButtonClick(*this, [](CloseMe& self) { self.CLose(); }); }

void CloseMe::CLose() {
    if (engine::GameObject* object = target.get()) object->setActive(false);
}

}  // namespace game
