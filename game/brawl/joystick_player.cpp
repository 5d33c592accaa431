// The player's fighter walker. See joystick_player.h.
#include "game/brawl/joystick_player.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/joystick.h"
#include "game/brawl/figura_controller.h"

namespace game {

// Walks the player's fighter from the stick or the keys. onStart fills the handles the scene left
// empty from the same object; onUpdate then reads a direction, turns the figure and moves its
// body. The readings are stored before the early return, so lastHorizontal and lastVertical also
// show a standstill.
void JoystickPlayerExample::onStart() {
    if (!controller) controller = engine::Handle<engine::CharacterController>(getComponent<engine::CharacterController>());
    if (!combat) combat = engine::Handle<figuraController>(getComponent<figuraController>());
}

void JoystickPlayerExample::onUpdate() {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    if (const engine::Joystick* stick = variableJoystick.get()) {
        horizontal = stick->horizontal();
        vertical = stick->vertical();
    }
    if (keys && horizontal == 0.0f && vertical == 0.0f) {
        if (const engine::Input* input = engine::findInput(world())) {
            horizontal = input->axisRaw("Horizontal");
            vertical = input->axisRaw("Vertical");
        }
    }
    lastHorizontal = horizontal;
    lastVertical = vertical;
    figuraController* fighter = combat.get();
    if (horizontal == 0.0f && vertical == 0.0f) {
        if (fighter != nullptr) fighter->WalkingAnimation(false);
        return;
    }
    // The return above keeps a zero vector, which has no direction, away from normalize. Unit
    // length also means a half-pushed stick walks at full speed: (0.3, 0.4) becomes (0.6, 0.8).
    const glm::vec3 direction = glm::normalize(glm::vec3(horizontal, 0.0f, vertical));
    // The yaw that turns +z onto the direction: (0, 1) gives 0 degrees and (1, 0) gives 90.
    transform().setRotation(glm::angleAxis(std::atan2(horizontal, vertical), glm::vec3(0.0f, 1.0f, 0.0f)));
    engine::logInfo("Walk");
    if (fighter != nullptr) fighter->WalkingAnimation(true);
    if (engine::CharacterController* body = controller.get()) body->move(direction * speed * world().time().deltaTime);
}

}  // namespace game
