// A button target that hides `target`: put it on the button. A click on the Button of the
// same object calls CLose().
#pragma once

#include "engine/core/component.h"

namespace game {

class CloseMe : public engine::Component {
public:
    engine::ObjectHandle target;

    void onCreate() override;
    void CLose();
};

}  // namespace game
