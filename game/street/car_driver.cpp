// The traffic car. See car_driver.h.
#include "game/street/car_driver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace game {

void CarDriver::onCreate() { carBody = getComponent<engine::RigidBody>(); }

void CarDriver::SetInputs(float forward, float turn) {
    forwardAmount = std::clamp(forward, -1.0f, 1.0f);
    turnAmount = std::clamp(turn, -1.0f, 1.0f);
}

void CarDriver::stepSpeed(float dt) {
    if (forwardAmount > 0.0f) {
        speed += forwardAmount * acceleration * dt;
    } else if (forwardAmount < 0.0f) {
        speed += forwardAmount * (speed > 0.0f ? brakeSpeed : reverseSpeed) * dt;
    } else if (speed > 0.0f) {
        // Coasting decays toward 0; a step that would cross it is undone, leaving a residue
        // smaller than one step rather than a creep the other way.
        speed -= idleSlowdown * dt;
        if (speed < 0.0f) speed += idleSlowdown * dt;
    } else if (speed < 0.0f) {
        speed += idleSlowdown * dt;
    }
    speed = std::clamp(speed, speedMin, speedMax);
}

void CarDriver::stepTurn(float dt) {
    const float turn = appliedTurn();
    if (turn == 0.0f) {
        turnSpeed = turnSpeed > 0.0f ? std::max(0.0f, turnSpeed - turnIdleSlowdown * dt)
                                     : std::min(0.0f, turnSpeed + turnIdleSlowdown * dt);
        if (turnSpeed > -1.0f && turnSpeed < 1.0f) turnSpeed = 0.0f;
    } else {
        if ((turnSpeed > 0.0f && turn < 0.0f) || (turnSpeed < 0.0f && turn > 0.0f)) turnSpeed = turn * kTurnReverseJump;
        turnSpeed += turn * turnSpeedAcceleration * dt;
    }
    turnSpeed = std::clamp(turnSpeed, -turnSpeedMax, turnSpeedMax);
}

void CarDriver::onUpdate() {
    engine::RigidBody* body = carBody.get();
    if (body == nullptr) return;
    const float dt = world().time().deltaTime;
    stepSpeed(dt);
    // The car drives along its heading; the vertical part is the physics' own, so it still
    // settles on the road and follows its height.
    const glm::vec3 forward = transform().forward();
    body->setVelocity(forward * speed + glm::vec3(0.0f, body->velocity().y, 0.0f));
    stepTurn(dt);
    const float share = std::clamp(1.0f - speed / speedMax, kTopSpeedTurnShare, 1.0f);
    body->setAngularVelocity(glm::vec3(0.0f, glm::radians(turnSpeed * share), 0.0f));
    // Upright keeping: any pitch or roll beyond a small forward or rightward one is taken out,
    // the heading kept.
    const glm::vec3 euler = transform().eulerAngles();
    if (euler.x > kUprightTolerance || euler.z > kUprightTolerance) {
        body->setRotation(glm::angleAxis(glm::radians(euler.y), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

void CarDriver::onContactEnter(const engine::Contact&) { engine::logDebug("collision"); }

}  // namespace game
