// Keeps another object active exactly while this component's object is: the after-race
// crowd is there only while the after-race camera looks at it, so the race's frames do not
// pay for figures that are not seen yet (the stands' still crowd stands around them).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game::look {

class ShowWhileActive : public engine::Component {
public:
    engine::ObjectHandle shown;
    void onEnable() override {
        if (engine::GameObject* object = shown.get()) object->setActive(true);
    }
    void onDisable() override {
        if (engine::GameObject* object = shown.get()) object->setActive(false);
    }
};

}  // namespace game::look
