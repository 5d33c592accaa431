// The enemy fighter's mind. See enemy_controller.h.
#include "game/brawl/enemy_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "game/brawl/character_movement.h"
#include "game/brawl/figura_controller.h"

namespace game {

// Drives an enemy that chases its target and strikes once in reach. Each update finds the target,
// sends the agent after it and compares the distance with the agent's stopping distance. In reach
// it attacks through figuraController and turns to face the target. `lockedTarget` carries the
// in-reach state into the next frame's animation.
void EnemyController::onStart() {
    if (!agent) agent = engine::Handle<engine::NavAgent>(getComponent<engine::NavAgent>());
    if (!combat) combat = engine::Handle<figuraController>(getComponent<figuraController>());
    if (!CM) CM = engine::Handle<CharacterMovement>(getComponent<CharacterMovement>());
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

void EnemyController::onUpdate() {
    if (jobdone) return;
    // Counted before the range checks, so time spent waiting or walking also counts toward the
    // pause between strikes.
    sinceStrike_ += world().time().deltaTime;
    figuraController* fighter = combat.get();
    engine::NavAgent* walker = agent.get();
    if (fighter != nullptr && !fighter->Alive()) {
        if (walker != nullptr) walker->isStopped = true;
        if (engine::Animator* a = animator.get()) a->setBool("run", false);
        return;
    }
    // The search repeats on each update while the handle is empty, so a target that appears later
    // is still found.
    if (!target && !targetTag.empty()) {
        target = world().findWithTag(targetTag);
    }
    if (!target) return;
    const engine::Transform& aim = target->transform();
    const float distance = glm::distance(aim.position(), transform().position());
    if (distance > lookRadius) return;
    if (walker != nullptr) walker->setDestination(aim.position());
    // Uses the previous frame's `lockedTarget`, as this frame's value is only set below.
    if (engine::Animator* a = animator.get()) a->setBool("run", !lockedTarget);
    const float stopping = walker != nullptr ? walker->stoppingDistance : 0.0f;
    if (distance <= stopping + kReachSlack) {
        lockedTarget = true;
        if (fighter != nullptr && sinceStrike_ >= strikePause) {
            // Sampled before Attack() so that the call can't affect the answer. If the fighter was
            // busy, the timer keeps its value and the next frame tries again.
            const bool ready = !fighter->stilPlay;
            fighter->Attack();
            if (ready) sinceStrike_ = 0.0f;
        }
        FaceTarget(aim);
    } else {
        lockedTarget = false;
    }
}

void EnemyController::FaceTarget(const engine::Transform& aim) {
    glm::vec3 direction = aim.position() - transform().position();
    direction.y = 0.0f;
    // A target straight above or below leaves no flat direction, and normalising a zero vector
    // would divide by zero.
    if (glm::length(direction) < 1e-4f) return;
    direction = glm::normalize(direction);
    // Yaw measured from +z: a target along +x gives atan2(1, 0), a quarter turn.
    const glm::quat look = glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0.0f, 1.0f, 0.0f));
    // Capped at 1 so a long frame ends the turn on the target instead of swinging past it.
    const float t = std::clamp(kTurnRate * world().time().deltaTime, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), look, t));
}

}  // namespace game
