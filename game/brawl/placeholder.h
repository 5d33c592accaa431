// The side-view keyboard walker: the raw "Horizontal" axis walks the figure along z at `speed`
// (the animator bool "Move" on while it is held), pressing toward the side it does not face
// turns it round (yaw 180° for left, 0° for right) and fires "Flip"; a ray down
// `distToGround` + 0.1 long finds the ground, where Up or W jumps at `jump`, and in the air the
// vertical speed drops by `weight` per second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class Placeholder : public engine::Component {
public:
    engine::Handle<engine::CharacterController> controller;
    engine::Handle<engine::Animator> animator;
    float speed = 6.0f;
    float weight = 10.0f;
    float jump = 10.0f;
    float distToGround = 1.0f;
    float vVelocity = 0.0f;
    static inline float right = 0.0f;
    static inline float left = 180.0f;
    float direction = 0.0f;  // the facing angle, right or left

    bool grounded() const;
    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
