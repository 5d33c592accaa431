// The rider's poses, from the parameters.
#include "engine/anim/rider_pose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Computes the rider's limb ends and body angles from the animator's parameters, and registers the
// states that use them. Each state added by addRiderStates holds a lambda that calls riderPose
// with its own name, so one function serves all three and branches on that name. Hands and angles
// are first set for riding, then the branches overwrite or adjust what differs. Nothing is kept
// between calls.
constexpr float kTwoPi = 6.28318530718f;
}

Pose riderPose(const Animator& animator, std::string_view state, float normalizedTime) {
    const float lean = std::clamp(animator.getFloat("Lean"), -1.0f, 1.0f);
    const float tuck = std::clamp(animator.getFloat("Tuck"), 0.0f, 1.0f);
    Pose pose;
    // In metres: full right lean moves the hands 8 cm to the right, and the feet on the pegs half
    // of that, 4 cm.
    const float shift = 0.08f * lean;  // the body moves to the inside of the turn
    pose.torsoPitch = 20.0f + 35.0f * tuck;
    pose.torsoRoll = 25.0f * lean;
    pose.headPitch = -10.0f - 10.0f * tuck;  // looks up the road as the torso goes down

    const float gripHeight = 1.05f - 0.12f * tuck;
    const float gripForward = 0.45f + 0.05f * tuck;
    pose.limb(IKGoal::LeftHand).position = {-0.32f + shift, gripHeight, gripForward};
    pose.limb(IKGoal::RightHand).position = {0.32f + shift, gripHeight, gripForward};

    // A name that is neither "Stand" nor "Fallen" gets the riding pose of the last branch.
    if (state == "Stand") {
        pose.limb(IKGoal::LeftFoot).position = {-0.38f, 0.0f, 0.05f};  // on the road
        pose.limb(IKGoal::RightFoot).position = {0.38f, 0.0f, 0.05f};
        pose.torsoPitch = 10.0f;
    } else if (state == "Fallen") {
        pose.torsoPitch = 90.0f;
        pose.limb(IKGoal::LeftHand).position = {-0.5f, 0.05f, 0.6f};
        pose.limb(IKGoal::RightHand).position = {0.5f, 0.05f, 0.6f};
        pose.limb(IKGoal::LeftFoot).position = {-0.3f, 0.05f, -0.9f};
        pose.limb(IKGoal::RightFoot).position = {0.3f, 0.05f, -0.9f};
    } else {
        // One sine cycle per pass of the state. Ride lasts 0.5 s, so at speed 1 the hands bob by 1
        // cm twice a second.
        const float bob = 0.01f * std::sin(kTwoPi * normalizedTime);
        pose.limb(IKGoal::LeftFoot).position = {-0.22f + shift * 0.5f, 0.32f, -0.05f};  // on the pegs
        pose.limb(IKGoal::RightFoot).position = {0.22f + shift * 0.5f, 0.32f, -0.05f};
        pose.limb(IKGoal::LeftHand).position.y += bob;
        pose.limb(IKGoal::RightHand).position.y += bob;
    }
    return pose;
}

void addRiderStates(Animator& animator) {
    for (const char* name : {"Speed", "Lean", "Tuck"}) {
        if (!animator.hasParameter(name)) animator.addParameter(name, ParameterType::Float);
    }
    if (!animator.hasParameter("Crash")) animator.addParameter("Crash", ParameterType::Trigger);
    // "Stand" comes first because the first state added is the default.
    for (const char* name : {"Stand", "Ride", "Fallen"}) {
        animator.addState(name, [state = std::string(name)](const Animator& a, float t) { return riderPose(a, state, t); },
                          name == std::string_view("Ride") ? 0.5f : 1.0f, name != std::string_view("Fallen"));
    }
    // Listed before the speed transitions, so a crash wins when both hold in one frame. No
    // transition here leaves "Fallen".
    animator.addTransition({"", "Fallen", {{"Crash", Condition::Mode::If, 0.0f}}, -1.0f});
    animator.addTransition({"Stand", "Ride", {{"Speed", Condition::Mode::Greater, 0.5f}}, -1.0f});
    // The gap between 0.3 and 0.5 stops flicker: at 0.4 m/s the rider stays in whichever state he
    // is in.
    animator.addTransition({"Ride", "Stand", {{"Speed", Condition::Mode::Less, 0.3f}}, -1.0f});
}

}  // namespace engine
