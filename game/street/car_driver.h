// A traffic car: a rigid body driven like a simple arcade car from two inputs, forward and
// turn, each in -1 to 1 (`SetInputs`). Every frame it accelerates, brakes or coasts its speed
// along its heading, turns at a turn speed that builds up and dies away, and keeps itself
// upright. It avoids nothing; something else (a `CarWaypointDriver`) supplies the inputs.
// While reversing, the turn it applies is mirrored, as a car's is; the stored input is not
// changed, so a held turn stays the same turn.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class RigidBody;
}

namespace game {

class CarDriver : public engine::Component {
public:
    float speed = 0.0f;  // world units per second along the heading
    float speedMax = 70.0f;
    float speedMin = -50.0f;
    float acceleration = 30.0f;
    float brakeSpeed = 100.0f;
    float reverseSpeed = 30.0f;
    float idleSlowdown = 10.0f;
    float turnSpeed = 0.0f;  // degrees per second
    float turnSpeedMax = 300.0f;
    float turnSpeedAcceleration = 300.0f;
    float turnIdleSlowdown = 500.0f;
    float forwardAmount = 0.0f;
    float turnAmount = 0.0f;
    engine::Handle<engine::RigidBody> carBody;

    static constexpr float kTurnReverseJump = 20.0f;   // turn speed per unit of input on a reversal
    static constexpr float kTopSpeedTurnShare = 0.75f; // share of the turn speed kept at top speed
    static constexpr float kUprightTolerance = 2.0f;   // degrees of pitch or roll let through

    void onCreate() override;  // finds the rigid body of the same object
    void onUpdate() override;
    void onContactEnter(const engine::Contact& contact) override;  // logs "collision"

    void SetInputs(float forward, float turn);  // each clamped to -1..1
    void SetSpeedMax(float value) { speedMax = value; }
    void SetTurnSpeedMax(float value) { turnSpeedMax = value; }
    void SetTurnSpeedAcceleration(float value) { turnSpeedAcceleration = value; }
    void StopCompletely() { speed = 0.0f, turnSpeed = 0.0f; }
    void ClearTurnSpeed() { turnSpeed = 0.0f; }
    float GetSpeed() const { return speed; }

    // One frame of the speed and turn rules, without the body (the tests' table uses it).
    void stepSpeed(float dt);
    void stepTurn(float dt);
    // The turn input applied this frame: mirrored while reversing.
    float appliedTurn() const { return speed < 0.0f ? -turnAmount : turnAmount; }
};

}  // namespace game
