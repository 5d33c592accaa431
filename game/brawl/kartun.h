// A keyboard walker on a character controller, per physics step: on the ground the smoothed
// "Horizontal" and "Vertical" axes give the move (× `speed`) and a held "Jump" lifts it at
// `jumpSpeed`; gravity pulls the vertical part down by `gravity` per second.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class kartun : public engine::Component {
public:
    float speed = 6.0f;
    float jumpSpeed = 8.0f;
    float gravity = 20.0f;
    glm::vec3 moveDirection{0.0f};

    void onFixedUpdate() override;
};

}  // namespace game
