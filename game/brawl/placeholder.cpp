// The side-view keyboard walker. See placeholder.h.
#include "game/brawl/placeholder.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"

namespace game {

// Walks, turns and jumps a side-view figure, keeping its vertical speed by hand. onCreate fills
// the empty handles. Each frame onUpdate moves with the vVelocity left by the frame before, then
// asks grounded and sets the value for the next, so a jump begins to lift the figure one frame
// after its key.
void Placeholder::onCreate() {
    if (!controller) controller = engine::Handle<engine::CharacterController>(getComponent<engine::CharacterController>());
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

bool Placeholder::grounded() const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (physics == nullptr) return false;
    // The extra 0.1 lets a figure hovering slightly above the floor still count as grounded.
    const auto hit = physics->raycast(transform().position(), {0.0f, -1.0f, 0.0f}, distToGround + 0.1f);
    if (hit && hit->object) {
        engine::logInfo("grounded ", hit->object->name());
        return true;
    }
    engine::logInfo("not grounded");
    return false;
}

void Placeholder::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    const float axis = input != nullptr ? input->axisRaw("Horizontal") : 0.0f;
    const float dt = world().time().deltaTime;
    const glm::vec3 movement(0.0f, vVelocity, axis);
    engine::Animator* a = animator.get();
    if (a != nullptr) a->setBool("Move", axis != 0.0f);
    // With no direction held the facing stays as it is, so "Flip" fires only on a change of side.
    const float wanted = axis < 0.0f ? left : axis > 0.0f ? right : direction;
    if (wanted != direction) {
        direction = wanted;
        transform().setRotation(glm::angleAxis(glm::radians(direction), glm::vec3(0.0f, 1.0f, 0.0f)));
        if (a != nullptr) a->setTrigger("Flip");
    }
    // The vertical speed counts in this length: standing still at 60 frames a second, vVelocity is
    // about -0.17 and the body is still pressed down.
    if (glm::length(movement) >= 0.1f) {
        // speed scales the vertical part as well, so changing it also changes jumps and falls.
        if (engine::CharacterController* body = controller.get()) body->move(movement * speed * dt);
    }
    if (grounded()) {
        const bool jumping = input != nullptr && (input->keyPressed(engine::Key::Up) || input->keyPressed(engine::Key::W));
        // On the ground the value is set afresh, not added to, so no fall speed builds up while
        // standing.
        vVelocity = jumping ? jump : -weight * dt;
    } else {
        vVelocity -= weight * dt;
    }
}

}  // namespace game
