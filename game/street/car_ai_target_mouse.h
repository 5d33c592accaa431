// A placeholder target for a steering aid: what it follows and whether it follows. It does
// nothing by itself; scenes may carry it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class CarAITargetMouse : public engine::Component {
public:
    engine::ObjectHandle targetTransform;
    bool isFollowing = true;
};

}  // namespace game
