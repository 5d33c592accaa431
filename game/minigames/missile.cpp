// The keyboard-steered missile. See missile.h.
#include "game/minigames/missile.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace game {

// Turns held arrow keys into body velocity and transform rotation each frame, at the speed set
// here, which replaces any value assigned before the start.
void Missile::onStart() { m_Speed = kSpeed; }

void Missile::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr) return;
    using engine::Key;
    if (engine::RigidBody* body = m_Body.get()) {
        const glm::vec3 forward = transform().forward();
        if (input->key(Key::Up)) body->setVelocity(forward * m_Speed);
        // Written last, so Down wins when both are held; with neither, the velocity is left as it
        // was.
        if (input->key(Key::Down)) body->setVelocity(-forward * m_Speed);
    }
    float turn = 0.0f;
    if (input->key(Key::Right)) turn += kTurnRate;
    if (input->key(Key::Left)) turn -= kTurnRate;
    if (turn != 0.0f) {
        // Scaled by frame time: 0.02 s turns it 0.2 degrees.
        const glm::quat aboutUp = glm::angleAxis(glm::radians(turn * world().time().deltaTime), glm::vec3(0.0f, 1.0f, 0.0f));
        transform().setRotation(aboutUp * transform().rotation());
    }
}

}  // namespace game
