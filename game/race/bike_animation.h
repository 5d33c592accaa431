// The rider on a motorcycle: drives the rider's animator from the controller, pins hands and
// feet by IK, and looks one metre ahead every physics step. What the ray meets: the "finish"
// line (the controller's finish), "checkpoint"s (counted for the bot), balloons tagged "balon"
// (logged only) and anything else that is not the motorcycle itself (a crash: the rider is
// thrown off as a ragdoll for RestTime seconds, then put back; a crashed player loses).
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/race/bike_control.h"

namespace game {

struct IKPointsClass {
    engine::ObjectHandle rightHand, leftHand, rightFoot, leftFoot, leftFootGround;
};

class BikeAnimation : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    bool ikActive = false;
    float RestTime = 5.0f;
    std::string bikeType = "beat-ori";
    IKPointsClass IKPoints;
    engine::ObjectHandle myBike;      // carries the BikeControl and the rigid body
    engine::ObjectHandle player;      // the rider figure
    engine::ObjectHandle eventPoint;  // origin and heading of the look-ahead ray
    engine::ObjectHandle crashSound;
    engine::Handle<engine::RigidBody> bikeBody;
    engine::Handle<BikeControl> BikeScript;
    glm::vec3 myPosition{0.0f};
    glm::quat myRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float timer = 0.0f;
    float steer = 0.0f;
    float speed = 0.0f;
    float groundedTime = 0.0f;
    bool grounded = true;

    void onCreate() override;
    void onFixedUpdate() override;
    void onAnimatorIK(int layer) override;
    void ForceCrash();

private:
    void countDown(float dt);
    void crash();
    void recover();
    void show(float dt);
    void DisableRagdoll(bool active);
    bool animatorOn() const;

    struct Limb {
        engine::Handle<engine::RigidBody> body;
        glm::vec3 seatedPosition;
        glm::quat seatedRotation;
    };
    std::vector<Limb> limbs_;
    std::vector<engine::Handle<engine::Collider>> limbColliders_;
    int ragdollOn_ = -1;  // -1 not switched yet, 0 riding, 1 thrown
    engine::ObjectHandle lastCheckpoint_;  // the last "checkpoint" the ray met
};

}  // namespace game
