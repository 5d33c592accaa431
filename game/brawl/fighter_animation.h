// A fighter's animation: the animator with the fighters' bools ("run", "kicking", "pounch",
// "hitted", "dying") and one state for each ("idle", "run", "kick", "punch", "hit", "dead"),
// and the pose that swings the figure's limbs from the state playing. The limbs are pivots
// (shoulders, hips, the body at the feet) whose local rotations the pose sets after the frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// Adds the animator with its parameters, states and transitions to `fighter`.
engine::Animator& addFighterAnimator(engine::GameObject& fighter);

class FighterPose : public engine::Component {
public:
    engine::ObjectHandle body;  // pivot at the feet: leans, falls
    engine::ObjectHandle leftArm;
    engine::ObjectHandle rightArm;
    engine::ObjectHandle leftLeg;
    engine::ObjectHandle rightLeg;

    void onLateUpdate() override;

private:
    float runPhase_ = 0.0f;
};

}  // namespace game
