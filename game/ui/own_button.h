// Binds a component's operation to the Button on the component's own object, through a weak
// handle so a click after the component is gone does nothing.
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace game {

template <typename T, typename Operation>
void onOwnButtonClick(T& component, Operation operation) {
    engine::Button* button = component.gameObject().template getComponent<engine::Button>();
    if (button == nullptr) return;
    const engine::Handle<T> self(component);
    button->onClick.add([self, operation] {
        if (T* target = self.get()) operation(*target);
    });
}

}  // namespace game
