// The fighter's animator and limb pose. See fighter_animation.h.
#include "game/brawl/fighter_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

namespace {

using Mode = engine::Condition::Mode;

constexpr const char* kBools[] = {"run", "kicking", "pounch", "hitted", "dying"};

// Pitch about the pivot's x axis: negative swings a hanging limb forward.
glm::quat pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)); }
glm::quat roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

void setRotation(engine::ObjectHandle& limb, const glm::quat& rotation) {
    if (limb) limb->transform().setLocalRotation(rotation);
}

// Rises to 1 over the first `share` of a move and holds.
float rise(float t, float share) { return std::clamp(t / share, 0.0f, 1.0f); }

}  // namespace

engine::Animator& addFighterAnimator(engine::GameObject& fighter) {
    auto& animator = fighter.addComponent<engine::Animator>();
    for (const char* name : kBools) animator.addParameter(name, engine::ParameterType::Bool);
    const auto still = [](const engine::Animator&, float) { return engine::Pose{}; };
    animator.addState("idle", still, 1.2f, true);
    animator.addState("run", still, 0.6f, true);
    animator.addState("kick", still, 0.3f, false);
    animator.addState("punch", still, 0.3f, false);
    animator.addState("hit", still, 0.25f, false);
    animator.addState("dead", still, 0.5f, false);
    // From any state; the first that holds wins, so dying outranks a hit, a hit a strike.
    animator.addTransition({"", "dead", {{"dying", Mode::If}}});
    animator.addTransition({"", "hit", {{"hitted", Mode::If}, {"dying", Mode::IfNot}}});
    animator.addTransition({"", "kick", {{"kicking", Mode::If}, {"hitted", Mode::IfNot}, {"dying", Mode::IfNot}}});
    animator.addTransition({"", "punch", {{"pounch", Mode::If}, {"hitted", Mode::IfNot}, {"dying", Mode::IfNot}}});
    // A hit or a strike plays to its end before the figure walks or stands again.
    for (const char* from : {"idle", "hit", "kick", "punch"}) {
        const float exit = std::string_view(from) == "idle" ? -1.0f : 1.0f;
        animator.addTransition({from, "run",
                                {{"run", Mode::If}, {"kicking", Mode::IfNot}, {"pounch", Mode::IfNot}, {"hitted", Mode::IfNot},
                                 {"dying", Mode::IfNot}},
                                exit});
    }
    for (const char* from : {"run", "hit", "kick", "punch"}) {
        const float exit = std::string_view(from) == "run" ? -1.0f : 1.0f;
        animator.addTransition({from, "idle",
                                {{"run", Mode::IfNot}, {"kicking", Mode::IfNot}, {"pounch", Mode::IfNot},
                                 {"hitted", Mode::IfNot}, {"dying", Mode::IfNot}},
                                exit});
    }
    return animator;
}

void FighterPose::onLateUpdate() {
    const engine::Animator* animator = getComponent<engine::Animator>();
    if (animator == nullptr) return;
    const std::string& state = animator->currentState();
    const float t = animator->normalizedTime();
    const float dt = world().time().deltaTime;
    float bodyPitch = 0.0f, leftArmPitch = -25.0f, rightArmPitch = -25.0f, leftLegPitch = 0.0f, rightLegPitch = 0.0f;
    float armSpread = 12.0f;  // fists up at the chest: a guard
    if (state == "run") {
        runPhase_ = std::fmod(runPhase_ + dt * 2.0f * std::numbers::pi_v<float> / 0.6f, 2.0f * std::numbers::pi_v<float>);
        const float swing = std::sin(runPhase_) * 38.0f;
        leftLegPitch = swing;
        rightLegPitch = -swing;
        leftArmPitch = -25.0f - swing * 0.8f;
        rightArmPitch = -25.0f + swing * 0.8f;
        bodyPitch = -6.0f;  // leaning into the run
    } else if (state == "kick") {
        const float lift = rise(t, 0.6f);
        rightLegPitch = -95.0f * lift;
        leftLegPitch = 10.0f * lift;
        bodyPitch = 14.0f * lift;  // leaning back over the standing leg
        leftArmPitch = rightArmPitch = -40.0f;
    } else if (state == "punch") {
        const float jab = rise(t, 0.5f);
        rightArmPitch = -25.0f - 70.0f * jab;
        leftArmPitch = -45.0f;
        bodyPitch = -8.0f * jab;
        armSpread = 4.0f;
    } else if (state == "hit") {
        bodyPitch = 22.0f * (1.0f - t);  // knocked back, coming upright again
        leftArmPitch = rightArmPitch = 30.0f;
        armSpread = 30.0f;
    } else if (state == "dead") {
        bodyPitch = 88.0f * rise(t, 1.0f);  // falls on its back
        leftArmPitch = rightArmPitch = 150.0f;
        armSpread = 40.0f;
    }
    // The body pivot's positive pitch leans it back (its up toward -z).
    setRotation(body, pitch(-bodyPitch));
    setRotation(leftArm, pitch(leftArmPitch) * roll(-armSpread));
    setRotation(rightArm, pitch(rightArmPitch) * roll(armSpread));
    setRotation(leftLeg, pitch(leftLegPitch));
    setRotation(rightLeg, pitch(rightLegPitch));
}

}  // namespace game
