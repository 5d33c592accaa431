// A camera that trails its target: after every frame's other work it moves from where it is
// toward `target` + `offset` by the fraction `smoothSpeed` (clamped to 0..1).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class CameraFollow : public engine::Component {
public:
    engine::ObjectHandle target;
    float smoothSpeed = 0.125f;
    glm::vec3 offset{0.0f};

    void onLateUpdate() override;
};

}  // namespace game
