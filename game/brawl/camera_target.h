// A free-roaming point for a camera to follow: the raw "Horizontal" and "Vertical" axes move
// it along x and z at 100 metres per second.
#pragma once

#include "engine/core/component.h"

namespace game {

class CameraTarget : public engine::Component {
public:
    static constexpr float kSpeed = 100.0f;
    void onUpdate() override;
};

}  // namespace game
