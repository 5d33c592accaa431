// The rider. See bike_animation.h.
#include "game/race/bike_animation.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/race/drive_math.h"
#include "game/race/race_display.h"

namespace game {

namespace {
// Runs the rider's cycle of riding, being thrown and being seated again, one physics step at a
// time. Each step counts the timer down, casts the look-ahead ray, seats the rider if the timer is
// at zero and then feeds the animator. crash() and recover() are linked by `timer` and the
// controller's `crash` flag, and both switch the limbs through DisableRagdoll. onCreate has to
// come first, because it stores the seated pose and the limb lists that the other methods use.
constexpr float kRayLength = 1.0f;
constexpr float kRaySpeed = 50.0f;  // speed units above which the ray acts
// Lines and balloons are triggers: the ray sees triggers too.
}  // namespace

void BikeAnimation::onCreate() {
    if (engine::GameObject* bike = myBike.get()) {
        BikeScript = engine::Handle<BikeControl>(bike->getComponent<BikeControl>());
        bikeBody = engine::Handle<engine::RigidBody>(bike->getComponent<engine::RigidBody>());
    }
    if (engine::GameObject* rider = player.get()) {
        animator = engine::Handle<engine::Animator>(rider->getComponent<engine::Animator>());
        // recover() writes this local pose back, so it must be read while the rider still sits as
        // placed in the template.
        myPosition = rider->transform().localPosition();
        myRotation = rider->transform().localRotation();
        // The limbs once: the ragdoll switch runs every physics step and must not search.
        for (engine::RigidBody* limb : rider->getComponentsInChildren<engine::RigidBody>(true)) {
            const engine::Transform& at = limb->transform();
            limbs_.push_back({engine::Handle<engine::RigidBody>(limb), at.localPosition(), at.localRotation()});
        }
        for (engine::Collider* limb : rider->getComponentsInChildren<engine::Collider>(true)) {
            limbColliders_.emplace_back(limb);
        }
    }
    // The limbs start loose. As `timer` starts at 0, the first physics step that has a controller
    // normally seats the rider through recover().
    DisableRagdoll(true);
}

bool BikeAnimation::animatorOn() const {
    const engine::Animator* rider = animator.get();
    return rider != nullptr && rider->enabled();
}

void BikeAnimation::countDown(float dt) {
    // Callers compare the timer with exactly 0, so the countdown has to land on 0 and not pass it.
    if (timer != 0.0f) timer = drive::moveToward(timer, 0.0f, dt);
}

void BikeAnimation::onFixedUpdate() {
    BikeControl* bike = BikeScript.get();
    if (bike == nullptr) return;
    const float dt = world().time().deltaTime;
    countDown(dt);
    // The look-ahead ray.
    if (engine::GameObject* origin = eventPoint.get()) {
        const engine::Transform& at = origin->transform();
        // On the ground the ray points straight ahead. In the air it dips about 14 degrees (0.25
        // down for 1 forward) to meet what the motorcycle is coming down on.
        const glm::vec3 direction =
            bike->grounded ? at.forward() : at.transformDirection(glm::normalize(glm::vec3(0.0f, -0.25f, 1.0f)));
        engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
        const auto hit = physics != nullptr ? physics->raycast(at.position(), direction, kRayLength, engine::kAllLayers, true) : std::nullopt;
        // At 50 or slower every hit is ignored, the finish line and checkpoints included.
        if (hit && bike->speed > kRaySpeed) {
            engine::GameObject* met = hit->object.get();
            // The named and tagged objects are tested before the general case, because whatever
            // falls through to the last branch throws the rider.
            if (met != nullptr && met->name() == "finish") {
                engine::logInfo("Finish real bot ->", bike->thisIsBot);
                bike->brake = true;
                bike->IM_WINNER();
                if (TimeCounter* counter = TimeCounter::instance.get()) {
                    counter->Done();
                } else {
                    engine::logInfo("failed watcher");
                }
            } else if (met != nullptr && met->compareTag("balon")) {
                engine::logInfo("hit baloon");
            } else if (met != nullptr && met->name() == "checkpoint") {
                // The ray meets a line on several steps as it passes: a checkpoint counts once
                // (and once again only after another one: a bot put back behind the last
                // checkpoint it passed does not count it twice).
                if (bike->thisIsBot && met != lastCheckpoint_.get()) bike->AddCheckPoint();
                lastCheckpoint_ = engine::ObjectHandle(*met);
            } else if (met != nullptr && &met->transform().root() != &transform().root()) {
                engine::logDebug("rider hit ", met->name());
                crash();
            }
        }
    }
    // While riding the timer stays at 0, so this runs every step. A crash found above has just set
    // it to RestTime, which puts the seating off: 5 s is about 250 steps of 0.02 s.
    if (timer == 0.0f) recover();
    show(dt);
}

void BikeAnimation::crash() {
    BikeControl* bike = BikeScript.get();
    // The parent test makes the sound and the detaching happen once per fall. A rider already
    // lying on the road has no parent, so a further hit only restarts the wait.
    if (engine::GameObject* rider = player.get(); rider != nullptr && rider->transform().parent() != nullptr) {
        if (engine::GameObject* sound = crashSound.get()) {
            if (auto* source = sound->getComponent<engine::AudioSource>()) source->play();
        }
        rider->transform().setParent(nullptr, true);
    }
    DisableRagdoll(true);
    if (engine::Animator* rider = animator.get()) rider->setEnabled(false);
    if (bike != nullptr) bike->crash = true;
    timer = RestTime;
}

void BikeAnimation::recover() {
    BikeControl* bike = BikeScript.get();
    if (engine::Animator* rider = animator.get()) rider->setEnabled(true);
    DisableRagdoll(false);
    if (engine::GameObject* rider = player.get()) {
        // The seat is the main body from the settings, or the motorcycle object if there is none.
        // With neither, the rider's parent is left alone.
        engine::GameObject* seat = bike != nullptr ? bike->bikeSetting.MainBody.get() : nullptr;
        if (seat == nullptr) seat = myBike.get();
        if (seat != nullptr && rider->transform().parent() != &seat->transform()) {
            rider->transform().setParent(&seat->transform(), false);
        }
        rider->transform().setLocalPosition(myPosition);
        rider->transform().setLocalRotation(myRotation);
    }
    // Everything above is repeated on each riding step. What follows runs once per crash, because
    // the flag is cleared at the end.
    if (bike == nullptr || !bike->crash) return;
    if (bike->thisIsBot) {
        engine::logInfo("Crash bot ", true);
    } else {
        bike->SetLoseByPelanggaran();
    }
    if (engine::RigidBody* body = bikeBody.get()) {
        body->addForce({0.0f, 10000.0f, 0.0f});
        // Only the yaw is kept, which drops the pitch and roll of the fall.
        body->setRotation(engine::Transform::fromEuler({0.0f, transform().eulerAngles().y, 0.0f}));
    }
    bike->crash = false;
}

void BikeAnimation::show(float dt) {
    BikeControl* bike = BikeScript.get();
    if (bike == nullptr || !animatorOn()) return;
    // This reads `grounded` as the previous step left it. At low speed or in the air the lean
    // fades to 0 at 10 units a second.
    steer = bike->speed > kRaySpeed && grounded ? bike->steer : drive::moveToward(steer, 0.0f, 10.0f * dt);
    if (bike->grounded) {
        grounded = true;
        groundedTime = 2.0f;
    } else {
        // From 2.0 at 10 a second this takes 0.2 s, so a short hop does not switch the animator to
        // its airborne state.
        groundedTime = drive::moveToward(groundedTime, 0.0f, 10.0f * dt);
        if (groundedTime == 0.0f) grounded = false;
    }
    // The sign carries the direction: onAnimatorIK reads it to decide whether the right hand and
    // foot stay pinned.
    speed = bike->currentGear <= 0 && bike->Backward ? -bike->speed : bike->speed;
    engine::Animator& rider = *animator;
    if (rider.hasParameter("speed")) rider.setFloat("speed", speed);
    if (rider.hasParameter("right")) rider.setFloat("right", steer);
    if (rider.hasParameter("grounded")) rider.setBool("grounded", grounded);
}

void BikeAnimation::ForceCrash() {
    countDown(world().time().deltaTime);
    crash();
    // crash() has just set the timer to RestTime, so this seats the rider at once only when
    // RestTime is 0. Otherwise onFixedUpdate does it later.
    if (timer == 0.0f) recover();
    show(world().time().deltaTime);
}

void BikeAnimation::DisableRagdoll(bool active) {
    // `active` true means thrown. The initial -1 equals neither value, so the first call always
    // goes through, and later calls with an unchanged state cost nothing.
    if (ragdollOn_ == active) return;
    const bool wasThrown = ragdollOn_ == 1;
    ragdollOn_ = active ? 1 : 0;
    const engine::RigidBody* bike = bikeBody.get();
    for (const Limb& limb : limbs_) {
        engine::RigidBody* body = limb.body.get();
        if (body == nullptr) continue;
        body->setKinematic(!active);
        // A seated limb is only a pose that follows the rider: it stays out of the physics
        // world (no bounds, no broadphase, no kinematic moves) until the rider is thrown.
        body->setEnabled(active);
        if (active) {
            // Thrown off at the motorcycle's speed where the limb is.
            const glm::vec3 at = body->transform().position();
            body->setVelocity(bike != nullptr ? bike->velocityAtPoint(at) : glm::vec3(0.0f));
            body->setAngularVelocity(bike != nullptr ? bike->angularVelocity() : glm::vec3(0.0f));
        } else if (wasThrown) {
            // Back on the bike: the limbs take the seated pose they had on the template.
            body->transform().setLocalPosition(limb.seatedPosition);
            body->transform().setLocalRotation(limb.seatedRotation);
        }
    }
    for (const auto& handle : limbColliders_) {
        if (engine::Collider* limb = handle.get()) limb->setEnabled(active);
    }
}

void BikeAnimation::onAnimatorIK(int) {
    engine::Animator* rider = animator.get();
    if (rider == nullptr || !rider->enabled()) return;
    using engine::IKGoal;
    // With IK off, only the right hand's weights are reset here.
    if (!ikActive) {
        rider->setIKPositionWeight(IKGoal::RightHand, 0.0f);
        rider->setIKRotationWeight(IKGoal::RightHand, 0.0f);
        return;
    }
    for (IKGoal goal : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
        rider->setIKPositionWeight(goal, 1.0f);
        rider->setIKRotationWeight(goal, 1.0f);
    }
    auto pin = [rider](IKGoal goal, const engine::ObjectHandle& point) {
        if (engine::GameObject* target = point.get()) {
            rider->setIKPosition(goal, target->transform().position());
            rider->setIKRotation(goal, target->transform().rotation());
        }
    };
    pin(IKGoal::LeftHand, IKPoints.leftHand);
    // Rolling backward at 1 or faster leaves the right hand and foot without a new target. The
    // left foot is pinned only above 30, so at 20 forward three of the four limbs are placed.
    if (speed > -1.0f) {
        pin(IKGoal::RightHand, IKPoints.rightHand);
        pin(IKGoal::RightFoot, IKPoints.rightFoot);
        if (BikeScript && BikeScript->speed > 30.0f) pin(IKGoal::LeftFoot, IKPoints.leftFoot);
    }
}

}  // namespace game
