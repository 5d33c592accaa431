// One fixed step of the physics world:
//   1. settle what changed (bodies and colliders marked dirty), then push poses that game
//      code set on transforms: dynamic bodies teleport, kinematic ones move over the step,
//      static colliders are placed anew;
//   2. the substep listeners' once-a-step hook, then `substeps` Bullet ticks, each its own
//      stepSimulation(tick, 0, tick): before each, the kinematic bodies' in-between poses, the
//      forces game code added this step, the triggers riding bodies, then the substep
//      listeners, then the dormant bodies (dynamic ones that detect no collisions) carried on
//      by their velocities; after each, frozen axes, angular speed limit and drag, and a
//      sample of the contact manifolds;
//   3. dynamic bodies' poses to their transforms;
//   4. contact and trigger events (contact_tracker.cpp).
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::toBt;
using physics::toGlm;

void PhysicsWorld::Impl::fixedStep(float seconds) {
    if (!adopted) adoptExisting();
    const bool collectLines = owner.settings_.collectDebugLines;
    if (collectLines) owner.debugLines_.clear();
    settleChanges();
    std::erase_if(listeners, [](const Listener& entry) { return entry.listener == nullptr; });
    pushGamePoses();

    const int substeps = std::max(1, owner.settings_.substeps);
    tick = seconds / static_cast<float>(substeps);
    contacts.beginStep();
    for (std::size_t i = 0, count = listeners.size(); i < count; ++i) {
        const Listener entry = listeners[i];
        if (entry.listener == nullptr) continue;
        world.guard(entry.component, "beforeStep", [&entry] { entry.listener->beforeStep(); });
    }
    for (int k = 0; k < substeps; ++k) {
        const btScalar along = static_cast<btScalar>(k + 1) / static_cast<btScalar>(substeps);
        for (const auto& body : bodies) {
            if (!body->inWorld) continue;
            if (body->moving) {
                // The pose at the end of this tick; Bullet reads the kinematic velocity from it.
                btTransform pose;
                pose.setOrigin(body->moveFrom.getOrigin().lerp(body->moveTo.getOrigin(), along));
                pose.setRotation(body->moveFrom.getRotation().slerp(body->moveTo.getRotation(), along));
                body->native->setWorldTransform(pose);
            }
            if (body->dynamic && body->hasContinuous) applyContinuous(*body);
            placeTriggers(*body);
            body->linearBeforeTick = toGlm(body->native->getLinearVelocity());
            body->angularBeforeTick = toGlm(body->native->getAngularVelocity());
        }
        forcesGoStraight = true;
        listenerTick = ++ticksSoFar;
        const std::size_t listenerCount = listeners.size();
        for (std::size_t i = 0; i < listenerCount; ++i) {
            const Listener entry = listeners[i];  // a copy: a listener may register another
            if (entry.listener == nullptr) continue;
            world.guard(entry.component, "beforeSubstep", [&entry, this] { entry.listener->beforeSubstep(tick); });
        }
        listenerTick = 0;
        forcesGoStraight = false;
        for (const auto& body : bodies) {
            if (body->dormant && body->inWorld) carryDormant(*body);
        }
        dynamics.stepSimulation(tick, 0, tick);
        for (const auto& body : bodies) {
            if (body->inWorld && body->dynamic) enforceLimits(*body);
        }
        contacts.sample(dispatcher, k, collectLines);
    }

    for (const auto& body : bodies) {
        body->force = glm::vec3(0.0f);
        body->torque = glm::vec3(0.0f);
        body->angularAcceleration = glm::vec3(0.0f);
        body->hasContinuous = false;
        if (!body->inWorld) continue;
        body->moving = false;
        placeTriggers(*body);
        for (ColliderRecord* trigger : body->triggers) {
            if (trigger != nullptr && trigger->object != nullptr) dynamics.updateSingleAabb(trigger->object.get());
        }
    }
    writePoses();
    contacts.finishStep(world, collectLines ? &owner.debugLines_ : nullptr);
}

void PhysicsWorld::Impl::pushGamePoses() {
    for (const auto& entry : bodies) {
        BodyRecord& body = *entry;
        if (!body.inWorld) continue;
        btRigidBody& native = *body.native;
        Transform& transform = body.component->transform();
        glm::vec3 position = transform.position();
        glm::quat rotation = transform.rotation();
        const bool setByGame = position != body.writtenPosition || rotation != body.writtenRotation;
        const bool asked = body.movePositionAsked || body.moveRotationAsked;
        if (body.dynamic) {
            if (asked) {
                // A dynamic body asked to move goes there at once.
                if (body.movePositionAsked) position = body.askedPosition;
                if (body.moveRotationAsked) rotation = body.askedRotation;
                transform.setPositionAndRotation(position, rotation);
            }
            if (setByGame || asked) {
                body.frameWritten = false;
                const btTransform frame = body.bodyFrame(position, rotation);
                native.activate(true);
                native.setWorldTransform(frame);
                native.setInterpolationWorldTransform(frame);
                native.updateInertiaTensor();
                dynamics.updateSingleAabb(&native);
                body.writtenPosition = transform.position();
                body.writtenRotation = transform.rotation();
            }
        } else if (asked || setByGame) {
            glm::vec3 target = position;
            glm::quat turn = rotation;
            if (asked) {
                body.objectPose(native.getWorldTransform(), target, turn);
                if (body.movePositionAsked) target = body.askedPosition;
                if (body.moveRotationAsked) turn = body.askedRotation;
            }
            body.moveFrom = native.getWorldTransform();
            body.moveTo = body.bodyFrame(target, turn);
            body.moving = true;
            body.writeBackAfterMove = asked;
            body.writtenPosition = position;
            body.writtenRotation = rotation;
        }
        body.movePositionAsked = false;
        body.moveRotationAsked = false;
    }
    for (ColliderRecord* collider : staticColliders) {
        const Transform& transform = collider->component->transform();
        const glm::vec3 position = transform.position();
        const glm::quat rotation = transform.rotation();
        if (position == collider->placedPosition && rotation == collider->placedRotation) continue;
        collider->placedPosition = position;
        collider->placedRotation = rotation;
        const glm::vec3 centre = position + rotation * (transform.lossyScale() * collider->component->center);
        collider->object->setWorldTransform(toBt(centre, rotation));
        collider->object->setInterpolationWorldTransform(collider->object->getWorldTransform());
        dynamics.updateSingleAabb(collider->object.get());
    }
}

void PhysicsWorld::Impl::applyContinuous(BodyRecord& body) {
    btRigidBody& native = *body.native;
    native.applyCentralForce(toBt(body.force));
    native.applyTorque(toBt(body.torque));
    if (body.angularAcceleration != glm::vec3(0.0f)) {
        native.setAngularVelocity(native.getAngularVelocity() +
                                  toBt(body.angularAcceleration * tick) * native.getAngularFactor());
    }
}

// What Bullet's tick does to a body that meets nothing: the velocities take gravity and the
// forces of the tick (Bullet clears them after its step), then the pose moves by them.
void PhysicsWorld::Impl::carryDormant(BodyRecord& body) {
    btRigidBody& native = *body.native;
    native.applyGravity();
    native.integrateVelocities(tick);
    btTransform moved;
    native.predictIntegratedTransform(tick, moved);
    native.proceedToTransform(moved);
}

void PhysicsWorld::Impl::enforceLimits(BodyRecord& body) {
    btRigidBody& native = *body.native;
    btVector3 linear = native.getLinearVelocity();
    btVector3 angular = native.getAngularVelocity();
    // A body at rest (a sleeping crate) has nothing to hold, damp or limit.
    const btVector3 rest(0, 0, 0);
    if (linear == rest && angular == rest) return;
    const RigidBody& component = *body.component;
    // Bullet's factors scale impulses; coupling through the inertia tensor and gyroscopic
    // terms can still leak motion into a frozen axis, so the axes are held here as well.
    linear *= native.getLinearFactor();
    angular *= native.getAngularFactor();
    // Drag, per tick: v·(1 − d·h), stopping at zero (docs/physics.md).
    linear *= std::max(0.0f, 1.0f - component.drag() * tick);
    angular *= std::max(0.0f, 1.0f - component.angularDrag() * tick);
    const btScalar limit = std::max(0.0f, component.maxAngularVelocity);
    const btScalar speed = angular.length();
    if (speed > limit) angular *= speed > 0 ? limit / speed : 0;
    native.setLinearVelocity(linear);
    native.setAngularVelocity(angular);
}

void PhysicsWorld::Impl::writePoses() {
    for (const auto& entry : bodies) {
        BodyRecord& body = *entry;
        if (!body.inWorld) continue;
        if (!body.dynamic && !body.writeBackAfterMove) continue;
        const btTransform& frame = body.native->getWorldTransform();
        if (body.dynamic && body.frameWritten && frame == body.writtenFrame) continue;  // not moved
        body.writeBackAfterMove = false;
        body.writtenFrame = frame;
        body.frameWritten = body.dynamic;
        glm::vec3 position;
        glm::quat rotation;
        body.objectPose(frame, position, rotation);
        Transform& transform = body.component->transform();
        transform.setPositionAndRotation(position, rotation);
        // Read back: the parent chain may round, and the next step compares exactly.
        body.writtenPosition = transform.position();
        body.writtenRotation = transform.rotation();
    }
}

}  // namespace engine
