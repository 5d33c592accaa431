// The rigid body component: its settings, its state read from and written to Bullet's body,
// and forces in the four modes. The physics world builds and steps it (body_builder.cpp,
// simulation.cpp); before it is built (or with no physics world) reads fall back to the
// transform and writes that need Bullet do nothing.
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

using physics::BodyRecord;
using physics::toBt;
using physics::toGlm;

namespace {

// The pointer is untyped in the header and null until the body is built, so callers check the
// result before use.
BodyRecord* recordOf(const RigidBody& body) { return static_cast<BodyRecord*>(body.physicsData); }

// The record of a body that forces can move (dynamic by its settings), or null.
BodyRecord* movable(const RigidBody& body) {
    // Setters and forces go through this, so on a kinematic or unbuilt body they are dropped, not
    // kept for later.
    BodyRecord* record = recordOf(body);
    return record != nullptr && !body.isKinematic() ? record : nullptr;
}

// For changes that the live Bullet body can't simply take over. An existing record is marked
// dirty; without one the physics world is told about the component, and without a world nothing
// happens.
void notifyChanged(RigidBody& body) {
    if (BodyRecord* record = recordOf(body)) {
        record->impl->markDirty(*record);
    } else if (PhysicsWorld* physics = PhysicsWorld::of(body.world())) {
        physics->bodyChanged(body);
    }
}

// For settings that a live body can take at once, without being marked dirty. Outside the world
// only the component's field changes.
void refreshSettings(RigidBody& body) {
    BodyRecord* record = recordOf(body);
    if (record != nullptr && record->inWorld) record->impl->applyBodySettings(*record);
}

// Pushes a linear part (through the centre of mass) and an angular part. Continuous modes
// added by game code last the whole fixed step (re-applied each tick); added by a substep
// listener they act on the coming tick only.
void push(BodyRecord& record, const glm::vec3& linear, const glm::vec3& angular, ForceMode mode) {
    btRigidBody& native = *record.native;
    // The same lower limit as in setMass, so the scale for the mass-independent modes never
    // reaches 0.
    const float mass = std::max(record.component->mass(), 1e-7f);
    const bool straight = record.impl->forcesGoStraight;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on 4 kg is pushed as 12
        // N. The angular part is scaled alike because it is the moment of that same force.
        const float scale = mode == ForceMode::Acceleration ? mass : 1.0f;
        if (straight) {
            native.applyCentralForce(toBt(linear * scale));
            native.applyTorque(toBt(angular * scale));
        } else {
            // The sums are kept in the record, apart from Bullet's own force accumulator, so
            // several calls add up.
            record.force += linear * scale;
            record.torque += angular * scale;
            record.hasContinuous = true;
        }
        break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        // The same scaling for one-off pushes: a change of 2 m/s on 4 kg is an impulse of 8 N·s.
        // These go to Bullet at once in either case.
        const float scale = mode == ForceMode::VelocityChange ? mass : 1.0f;
        native.applyCentralImpulse(toBt(linear * scale));
        native.applyTorqueImpulse(toBt(angular * scale));
        break;
    }
    }
    // A sleeping body would not respond to the push, so it is woken.
    native.activate(true);
}

}  // namespace

// The record points back at this component, so one that is still attached must go before the
// component's memory does.
RigidBody::~RigidBody() {
    if (BodyRecord* record = recordOf(*this)) record->impl->removeBody(*this);
}

// ---- settings ---------------------------------------------------------------------------------

void RigidBody::setMass(float kilograms) {
    // The lower limit keeps the inverse mass finite when 0 or a negative mass is given.
    mass_ = std::max(kilograms, 1e-7f);
    refreshSettings(*this);
}

// Only the field changes here; nothing is pushed to the Bullet body. Negative values become 0, so
// drag can't add speed.
void RigidBody::setDrag(float perSecond) { drag_ = std::max(0.0f, perSecond); }
void RigidBody::setAngularDrag(float perSecond) { angularDrag_ = std::max(0.0f, perSecond); }

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    refreshSettings(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    // Setting the same value must not mark the body dirty.
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    notifyChanged(*this);
}

void RigidBody::setDetectCollisions(bool detect) {
    if (detectCollisions_ == detect) return;
    detectCollisions_ = detect;
    BodyRecord* record = recordOf(*this);
    // The cheap switch works only on a live body with no change pending. A dirty or absent one
    // goes the long way, and the new value is read when the body is built.
    if (record != nullptr && record->inWorld && !record->dirty) {
        record->impl->applyDetection(*record);
    } else {
        notifyChanged(*this);
    }
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
    collisionDetection_ = mode;
    refreshSettings(*this);
}

void RigidBody::setFrozenRotation(const glm::bvec3& frozen) {
    if (frozen == frozenRotation_) return;  // set every step by controllers: no work when unchanged
    frozenRotation_ = frozen;
    refreshSettings(*this);
    if (BodyRecord* record = recordOf(*this)) {
        // Must follow refreshSettings, since it reads the factor in force after the change. A
        // factor of (1, 0, 1) wipes the spin about y, which would otherwise carry on about a
        // frozen axis.
        record->native->setAngularVelocity(record->native->getAngularVelocity() * record->native->getAngularFactor());
    }
}

void RigidBody::setFrozenPosition(const glm::bvec3& frozen) {
    frozenPosition_ = frozen;
    refreshSettings(*this);
    if (BodyRecord* record = recordOf(*this)) {
        // As for rotation: after the settings are applied, speed along an axis whose factor is 0
        // is removed.
        record->native->setLinearVelocity(record->native->getLinearVelocity() * record->native->getLinearFactor());
    }
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    if (local == centerOfMass_) return;  // a change rebuilds the body; setting the same is free
    centerOfMass_ = local;
    notifyChanged(*this);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    const BodyRecord* record = recordOf(*this);
    // Bullet places a body by its centre of mass, so its position is the answer directly;
    // otherwise the local point goes through the transform.
    if (record != nullptr && record->inWorld) return toGlm(record->native->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass_);
}

glm::vec3 RigidBody::inertiaTensor() const {
    const BodyRecord* record = recordOf(*this);
    // The record holds the moments for 1 kg, so a new mass needs only this product: 0.4 per kg at
    // 5 kg gives 2 kg·m². Without a record the result is zero.
    return record != nullptr ? record->inertiaPerKg * mass_ : glm::vec3(0.0f);
}

glm::quat RigidBody::inertiaTensorRotation() const {
    const BodyRecord* record = recordOf(*this);
    return record != nullptr ? record->principal : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// ---- state ------------------------------------------------------------------------------------

glm::vec3 RigidBody::velocity() const {
    const BodyRecord* record = recordOf(*this);
    return record != nullptr ? toGlm(record->native->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(const glm::vec3& metresPerSecond) {
    if (BodyRecord* record = movable(*this)) {
        // The factor clears the components along frozen axes, so setting a velocity can't get
        // round a freeze.
        record->native->setLinearVelocity(toBt(metresPerSecond) * record->native->getLinearFactor());
        record->native->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    const BodyRecord* record = recordOf(*this);
    return record != nullptr ? toGlm(record->native->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (BodyRecord* record = movable(*this)) {
        record->native->setAngularVelocity(toBt(radiansPerSecond) * record->native->getAngularFactor());
        record->native->activate(true);
    }
}

glm::vec3 RigidBody::velocityAtPoint(const glm::vec3& worldPoint) const {
    // The spin adds ω × r, with r measured from the centre of mass: ω = (0, 0, 2) and r = (3, 0,
    // 0) add (0, 6, 0).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Converts Bullet's frame into the object's pose, and keeps the result while a listener tick is
// set, so repeated reads in that tick cost one conversion. A body outside the world reports its
// transform.
void RigidBody::getPose(glm::vec3& position, glm::quat& rotation) const {
    BodyRecord* record = recordOf(*this);
    if (record == nullptr || !record->inWorld) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    const std::uint64_t tick = record->impl->listenerTick;
    // Tick 0 means no caching. It has to be ruled out here because teleport resets poseTick to 0,
    // which would otherwise match.
    if (tick != 0 && record->poseTick == tick) {
        position = record->tickPosition;
        rotation = record->tickRotation;
        return;
    }
    record->objectPose(record->native->getWorldTransform(), position, rotation);
    if (tick != 0) {
        record->poseTick = tick;
        record->tickPosition = position;
        record->tickRotation = rotation;
    }
}

glm::vec3 RigidBody::position() const {
    const BodyRecord* record = recordOf(*this);
    if (record == nullptr || !record->inWorld) return transform().position();
    glm::vec3 position;
    glm::quat rotation;
    // Converts afresh on each call and leaves the tick's cache alone; use getPose when both halves
    // are needed.
    record->objectPose(record->native->getWorldTransform(), position, rotation);
    return position;
}

glm::quat RigidBody::rotation() const {
    const BodyRecord* record = recordOf(*this);
    if (record == nullptr || !record->inWorld) return transform().rotation();
    glm::vec3 position;
    glm::quat rotation;
    record->objectPose(record->native->getWorldTransform(), position, rotation);
    return rotation;
}

namespace {
// Puts body and transform at the pose at once; no velocity comes of it.
void teleport(RigidBody& body, const glm::vec3& position, const glm::quat& rotation) {
    Transform& transform = body.transform();
    // The transform is set first, so a teleport also works for a body that is unbuilt or out of
    // the world.
    transform.setPositionAndRotation(position, rotation);
    BodyRecord* record = recordOf(body);
    if (record == nullptr || !record->inWorld) return;
    const btTransform frame = record->bodyFrame(position, rotation);
    record->native->setWorldTransform(frame);
    // The interpolation pose has to jump too, or Bullet would blend from the old place.
    record->native->setInterpolationWorldTransform(frame);
    // The world-frame inertia depends on the rotation, so this must come after the new pose is
    // set.
    record->native->updateInertiaTensor();
    record->poseTick = 0;  // a pose cached for this tick is gone
    record->frameWritten = false;
    record->impl->placeTriggers(*record);
    // Refreshes the body's broadphase box at once, so a ray cast made before the next step finds
    // it in its new place.
    record->impl->dynamics.updateSingleAabb(record->native.get());
    record->moving = false;
    // Read back from the transform instead of copied from the arguments, so the stored pose equals
    // what the transform itself reports, rounding included.
    record->writtenPosition = transform.position();
    record->writtenRotation = transform.rotation();
}
}  // namespace

void RigidBody::setPosition(const glm::vec3& world) { teleport(*this, world, rotation()); }
// The object's position is held, so a body with an offset centre of mass turns about the object's
// origin and its centre of mass moves.
void RigidBody::setRotation(const glm::quat& world) { teleport(*this, position(), glm::normalize(world)); }

void RigidBody::movePosition(const glm::vec3& world) {
    BodyRecord* record = recordOf(*this);
    if (record == nullptr) {
        transform().setPosition(world);
        return;
    }
    // With a record the move is only noted, and a later call before it is used replaces it.
    // Position and rotation have their own flags, so asking for one leaves the other alone.
    record->movePositionAsked = true;
    record->askedPosition = world;
}

void RigidBody::moveRotation(const glm::quat& world) {
    BodyRecord* record = recordOf(*this);
    if (record == nullptr) {
        transform().setRotation(world);
        return;
    }
    record->moveRotationAsked = true;
    record->askedRotation = glm::normalize(world);
}

bool RigidBody::isSleeping() const {
    const BodyRecord* record = recordOf(*this);
    // A dormant record does not count as sleeping, nor does a body outside the world, whatever
    // Bullet's activation state says.
    return record != nullptr && record->inWorld && !record->dormant && !record->native->isActive();
}

void RigidBody::wakeUp() {
    if (BodyRecord* record = recordOf(*this)) record->native->activate(true);
}

// ---- forces -----------------------------------------------------------------------------------

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (BodyRecord* record = movable(*this)) push(*record, force, glm::vec3(0.0f), mode);
}

void RigidBody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // Turns the vector from the object's frame into the world's with the rotation at the time of
    // the call; it does not follow the body if that turns later.
    addForce(rotation() * localForce, mode);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    BodyRecord* record = movable(*this);
    if (record == nullptr) return;
    btRigidBody& native = *record->native;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Impulse:
        push(*record, glm::vec3(0.0f), torque, mode);
        break;
    case ForceMode::Acceleration:
        // An angular acceleration, whatever the inertia.
        if (record->impl->forcesGoStraight) {
            // With direct forces the acceleration becomes a change of spin at once: 10 rad/s² over
            // a tick of 0.02 s adds 0.2 rad/s.
            native.setAngularVelocity(native.getAngularVelocity() + toBt(torque * record->impl->tick) * native.getAngularFactor());
        } else {
            // Kept apart from the torque sum, because an acceleration must not be divided by the
            // inertia.
            record->angularAcceleration += torque;
            record->hasContinuous = true;
        }
        break;
    case ForceMode::VelocityChange:
        // Written straight to the spin: push would scale by the mass, which is not what resists
        // turning.
        native.setAngularVelocity(native.getAngularVelocity() + toBt(torque) * native.getAngularFactor());
        break;
    }
    // Needed for the cases that bypass push, which wakes the body itself.
    native.activate(true);
}

void RigidBody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    BodyRecord* record = movable(*this);
    if (record == nullptr) return;
    // Bullet's factors apply to the arm's force as well, as in btRigidBody::applyForce.
    const glm::vec3 heldForce = force * toGlm(record->native->getLinearFactor());
    // The linear part is passed without the factor, since Bullet applies that to central forces
    // itself. The moment has to use the held force: a push along a frozen x axis then causes no
    // spin either.
    push(*record, force, glm::cross(worldPoint - worldCenterOfMass(), heldForce), mode);
}

void RigidBody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    BodyRecord* record = movable(*this);
    if (record == nullptr) return;
    // The body's closest point to the centre, over its solid colliders (its centre of mass
    // when it has none).
    glm::vec3 closest = worldCenterOfMass();
    float distance = glm::length(closest - center);
    if (record->inWorld) {
        for (int i = 0; i < record->partCount(); ++i) {
            glm::vec3 candidate;
            if (!physics::closestPoint(record->partShape(i), record->partPose(i), center, candidate)) continue;
            const float d = glm::length(candidate - center);
            if (i == 0 || d < distance) {
                closest = candidate;
                distance = d;
            }
        }
    }
    // At or beyond the radius nothing happens, which keeps the falloff above 0. With a radius of 8
    // m and a distance of 6 m it is 0.25, so a force of 400 arrives as 100.
    if (radius > 0.0f && distance >= radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The push comes from the apparent centre, lowered by the modifier so that it lifts.
    const glm::vec3 apparent = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    // Only the direction uses the lowered centre; the falloff used the real one. With the centre
    // at the origin, a modifier of 2 and a closest point of (2, 0, 0), the direction is (2, 2, 0),
    // 45° upwards.
    glm::vec3 direction = closest - apparent;
    // A centre inside a collider can coincide with the closest point, leaving no direction. The
    // centre of mass is tried next, then straight up, so that a zero vector is never normalised.
    if (glm::length(direction) < 1e-6f) direction = worldCenterOfMass() - apparent;
    if (glm::length(direction) < 1e-6f) direction = glm::vec3(0.0f, 1.0f, 0.0f);
    // Applied at the closest point and not at the centre of mass, so an off-centre blast also
    // spins the body.
    addForceAtPosition(glm::normalize(direction) * (force * falloff), closest, mode);
}

// ---- lifecycle --------------------------------------------------------------------------------

void RigidBody::onCreate() {}
// Enabling and disabling take the same path as a changed setting: an existing record is marked
// dirty, or the world is told of the component.
void RigidBody::onEnable() { notifyChanged(*this); }
void RigidBody::onDisable() { notifyChanged(*this); }

void RigidBody::onDestroy() {
    if (BodyRecord* record = recordOf(*this)) record->impl->removeBody(*this);
}

}  // namespace engine
