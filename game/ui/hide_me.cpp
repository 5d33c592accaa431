// See hide_me.h.
#include "game/ui/hide_me.h"

#include "game/ui/own_button.h"

namespace game {

// Creation binds the button's click to hideme(), which deactivates `objectToHide`, or does nothing
// when that handle is empty.
void HideMe::onCreate() { onOwnButtonClick(*this, [](HideMe& self) { self.hideme(); }); }

void HideMe::hideme() {
    if (engine::GameObject* object = objectToHide.get()) object->setActive(false);
}

}  // namespace game
