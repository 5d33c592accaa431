// A button target that hides one object: put it on the button, set `objectToHide`.
// A click on the Button of the same object calls hideme().
#pragma once

#include "engine/core/component.h"

namespace game {

class HideMe : public engine::Component {
public:
    engine::ObjectHandle objectToHide;

    void onCreate() override;
    void hideme();
};

}  // namespace game
