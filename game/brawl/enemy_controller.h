// An enemy fighter's mind: every frame, once its `target` is within `lookRadius`, its agent
// walks to the target; within the agent's stopping distance it locks on, strikes (refused while
// a strike or hit reaction plays) and turns to face the target. A target beyond the radius
// changes nothing (a destination already given is still walked to).
// An enemy at 0 health stops: it neither walks nor strikes. With no `target` set, the first
// object tagged `targetTag` becomes it (a race's motorcycle, spawned after the scene is built).
// `strikePause` spaces an enemy's strikes (a scene setting; 0 strikes whenever allowed).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace game {

class CharacterMovement;
class figuraController;

class EnemyController : public engine::Component {
public:
    float lookRadius = 10.0f;
    engine::ObjectHandle target;
    engine::Handle<engine::NavAgent> agent;
    engine::Handle<figuraController> combat;
    engine::Handle<CharacterMovement> CM;
    engine::Handle<engine::Animator> animator;
    bool lockedTarget = false;
    bool jobdone = false;
    std::string targetTag;
    // Seconds between this enemy's strikes once locked on (0: it tries every frame, refused
    // only while a strike or a hit reaction plays). A scene setting: it paces a fight.
    float strikePause = 0.0f;

    static constexpr float kTurnRate = 5.0f;  // of the way to facing the target, per second
    // An agent stops at its stopping distance give or take rounding: that is within reach.
    static constexpr float kReachSlack = 0.01f;

    void onStart() override;
    void onUpdate() override;

private:
    void FaceTarget(const engine::Transform& aim);
    float sinceStrike_ = 1e9f;  // the first strike is not held back
};

}  // namespace game
