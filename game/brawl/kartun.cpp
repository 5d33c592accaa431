// The keyboard walker on a character controller. See kartun.h.
#include "game/brawl/kartun.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"

namespace game {

// Walks a figure by keyboard, carrying moveDirection from step to step, so in the air the last
// ground velocity is kept and only its vertical part changes.
void kartun::onFixedUpdate() {
    engine::CharacterController* controller = getComponent<engine::CharacterController>();
    if (controller == nullptr) return;
    const engine::Input* input = engine::findInput(world());
    const float dt = world().time().deltaTime;
    if (controller->isGrounded() && input != nullptr) {
        moveDirection = glm::vec3(input->axis("Horizontal"), 0.0f, input->axis("Vertical")) * speed;
        if (input->button("Jump")) moveDirection.y = jumpSpeed;
    }
    // This applies on the ground too: a 0.02 s step takes 20 × 0.02 = 0.4 off, leaving a slight
    // downward push.
    moveDirection.y -= gravity * dt;
    controller->move(moveDirection * dt);
}

}  // namespace game
