// The side-view slam. See slam_attack.h.
#include "game/brawl/slam_attack.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"

namespace game {

// Fires the slam's animator trigger from the keyboard, with a wait between slams. onCreate fills
// the empty handles, and onUpdate does nothing without both input and animator.
void Slam_Attack::onCreate() {
    if (!controller3) controller3 = engine::Handle<engine::CharacterController>(getComponent<engine::CharacterController>());
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

void Slam_Attack::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    engine::Animator* a = animator.get();
    if (input == nullptr || a == nullptr) return;
    const float now = static_cast<float>(world().time().time);
    if (now < nextAttackTime - engine::Time::kDueSlack) return;
    if (input->keyPressed(engine::Key::C) && input->axisRaw("Horizontal") != 0.0f) {
        a->setTrigger("Slam");
        // Only a slam that fires starts the wait: at 3.0 s with a rate of 2, the next is allowed
        // from 3.5 s.
        nextAttackTime = now + 1.0f / attackRate;
    }
}

}  // namespace game
