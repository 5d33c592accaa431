// Keeps a motorcycle's visible wheel at its axle's height. The controller moves the axles
// with the suspension (so they follow the wheels' contact with the road) and spins the
// wheels, but in the templates both hang from the body side by side; without this the wheels
// would float at the height they were laid out at. The controller reads the visible wheel's
// place to move the axle, so wheel and axle settle together on the road within a step. Only
// the look moves: the wheel colliders are the controller's own objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game::look {

class WheelOnAxle : public engine::Component {
public:
    engine::ObjectHandle axle;  // a sibling of the wheel (the same parent)
    void onLateUpdate() override;
};

}  // namespace game::look
