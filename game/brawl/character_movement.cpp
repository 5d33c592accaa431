// The side-view figure's touch-arrow handlers. See character_movement.h.
#include "game/brawl/character_movement.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"

namespace game {

// Turns arrow presses and releases into direction fields and the animator's "run" flag. The
// handlers share run() for the animation, and handles already set when the component is created
// are left as they are.
void CharacterMovement::onCreate() {
    if (!controller) controller = engine::Handle<engine::CharacterController>(getComponent<engine::CharacterController>());
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

// Without an animator the call is only logged, so the handlers still record their direction.
void CharacterMovement::run(bool on) {
    engine::logInfo("runn");
    if (engine::Animator* a = animator.get()) a->setBool("run", on);
}

void CharacterMovement::Kanan() {
    kanan = true;
    // The sign carries the side: 1 is right, -1 is left, and the release handlers put back 0.
    horizontal = 1.0f;
    run(true);
}

void CharacterMovement::Kiri() {
    kiri = true;
    horizontal = -1.0f;
    run(true);
}

void CharacterMovement::UnKanan() {
    kanan = false;
    horizontal = 0.0f;
    run(false);
}

void CharacterMovement::UnKiri() {
    kiri = false;
    horizontal = 0.0f;
    run(false);
}

void CharacterMovement::Atas() {
    kanan = false;
    kiri = false;
    xDirection = 1.0f;
    run(true);
}

void CharacterMovement::Bawah() {
    xDirection = 0.0f;
    run(false);
}

void CharacterMovement::PlayWalking() { run(true); }
void CharacterMovement::StopWalking() { run(false); }

void CharacterMovement::SetAble(bool able) {
    engine::logInfo("Hi");
    // `isAble` is static, so a call on one figure changes it for all of them.
    isAble = able;
}

}  // namespace game
