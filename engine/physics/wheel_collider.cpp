// The wheel collider's tick: suspension, tyre and spin. The model is described in
// wheel_collider.h and docs/physics.md.
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// Below this drive torque a wheel counts as undriven for the static mode (N·m).
constexpr float kUndrivenTorque = 1e-3f;
// How fast the static mode pulls a wheel back to its anchor (s).
constexpr float kAnchorTime = 0.1f;
// Share of the one-tick stopping force a single wheel may apply: two wheels on one body must
// not together overshoot.
constexpr float kStoppingShare = 0.5f;

template <typename Fallback>
glm::vec3 safeNormalize(const glm::vec3& v, Fallback&& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback();
}
}  // namespace

float WheelCollider::rpm() const { return spin_ * 60.0f / kTwoPi; }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

RigidBody* WheelCollider::attachedRigidBody() const { return body_.get(); }

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& mount = transform();
    const glm::vec3 up = mount.up();
    const float drop = suspensionDistance - compression_;
    position = mount.position() - up * std::max(0.0f, drop);
    const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(angle_), glm::vec3(1, 0, 0));
    rotation = mount.rotation() * steer * roll;
}

void WheelCollider::onCreate() {
    body_ = Handle<RigidBody>(gameObject().getComponentInParent<RigidBody>());
    physics_ = PhysicsWorld::of(world());
    if (body_.empty()) logWarning("wheel '", gameObject().name(), "' has no rigid body above it");
    if (physics_ == nullptr) logWarning("wheel '", gameObject().name(), "' has no physics world");
}

void WheelCollider::onEnable() { registerWithPhysics(); }
void WheelCollider::onDisable() {
    unregisterFromPhysics();
    grounded_ = false;
    sticky_ = false;
}
void WheelCollider::onDestroy() { unregisterFromPhysics(); }

void WheelCollider::registerWithPhysics() {
    if (physics_ == nullptr || registered_) return;
    physics_->addSubstepListener(this);
    registered_ = true;
    mountRead_ = false;
}

void WheelCollider::unregisterFromPhysics() {
    if (physics_ == nullptr || !registered_) return;
    registered_ = false;
    // The physics world may have gone before the world it served (it leaves the world's
    // systems when it does): then there is nothing to leave.
    if (PhysicsWorld::of(world()) != physics_) {
        physics_ = nullptr;
        return;
    }
    physics_->removeSubstepListener(this);
}

void WheelCollider::beforeStep() { mountRead_ = false; }

void WheelCollider::readMount(const RigidBody& body) {
    const Transform& bodyTransform = body.transform();
    const Transform& mount = transform();
    mountOffset_ = bodyTransform.lossyScale() * bodyTransform.inverseTransformPoint(mount.position());
    mountRotation_ = glm::inverse(bodyTransform.rotation()) * mount.rotation();
    mountRead_ = true;
}

// The ground contact of one tick: where and along which axes the tyre meets the ground, how
// fast the contact slides, and the mass the body shows there along each axis.
struct WheelCollider::ContactFrame {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 forward{0.0f};
    glm::vec3 sideways{0.0f};
    float forwardSpeed = 0.0f;
    float sidewaysSpeed = 0.0f;
    float slipBase = 0.0f;
    // Caps forces so one tick never reverses the sliding they oppose.
    float forwardMass = 0.0f;
    float sideMass = 0.0f;
};

// One tick, in order:
//   1. the mount's pose on the body of this tick and the suspension ray;
//   2. off the ground: the wheel spins freely;
//   3. the suspension's load from its compression;
//   4. the contact frame;
//   5. the static mode (a nearly standing undriven wheel holds to an anchor) or the sliding
//      tyre, then one friction ellipse over both directions;
//   6. the forces applied to the body (and the ground's body) and the hit recorded.
void WheelCollider::beforeSubstep(float dt) {
    RigidBody* body = body_.get();
    if (body == nullptr || dt <= 0.0f) return;
    const float inertia = std::max(1e-4f, 0.5f * mass * radius * radius);

    // 1. The mount point and axes from the body's pose of this tick (the transforms are only
    // written after the whole fixed step, so the mount's place on the body is read once).
    if (!mountRead_) readMount(*body);
    glm::vec3 bodyPosition;
    glm::quat bodyRotation;
    body->getPose(bodyPosition, bodyRotation);
    const glm::vec3 mountWorld = bodyPosition + bodyRotation * mountOffset_;
    const glm::quat wheelRotation = bodyRotation * mountRotation_;
    const glm::vec3 up = wheelRotation * glm::vec3(0, 1, 0);
    const float rayLength = suspensionDistance + radius;
    const auto ground = physics_ != nullptr
                            ? physics_->raycast(mountWorld, -up, rayLength, groundMask, false, body)
                            : std::nullopt;

    // 2.
    if (!ground) {
        grounded_ = false;
        sticky_ = false;
        hadContact_ = false;
        compression_ = 0.0f;
        spinFreely(dt, inertia, 0.0f, 0.0f);
        angle_ = std::fmod(angle_ + glm::degrees(spin_ * dt), 360.0f);
        return;
    }

    // 3.-4.
    const float load = suspensionLoad(dt, rayLength, ground->distance);
    const ContactFrame frame = contactFrame(*body, *ground, wheelRotation, bodyRotation);

    // 5.
    updateSticky(frame, load);
    TyreForces tyre = sticky_ ? holdToAnchor(frame, dt, load) : slide(frame, dt, inertia, load);
    limitToFrictionEllipse(tyre, load);

    // 6.
    applyAndRecord(*body, *ground, frame, tyre, load, dt);
    if (physics_->settings().collectDebugLines) {
        physics_->addDebugLine(mountWorld, frame.point, {0.2f, 0.8f, 1.0f});
        physics_->addDebugLine(frame.point, frame.point + frame.normal * (load * 1e-4f), {1.0f, 1.0f, 0.2f});
    }
}

void WheelCollider::spinFreely(float dt, float inertia, float tyreTorque, float tyreSlope) {
    // Implicit in the tyre's slope and the spin drag, then the brake as a Coulomb torque that
    // can stop the wheel but never turn it backwards.
    const float effectiveInertia = inertia + dt * (tyreSlope + wheelDampingRate);
    spin_ += dt * (motorTorque - tyreTorque - wheelDampingRate * spin_) / effectiveInertia;
    const float brakeStep = std::max(0.0f, brakeTorque) * dt / effectiveInertia;
    spin_ = std::abs(spin_) <= brakeStep ? 0.0f : spin_ - std::copysign(brakeStep, spin_);
}

float WheelCollider::suspensionLoad(float dt, float rayLength, float groundDistance) {
    // Compression from full extension, the spring from its free point, never pulling.
    compression_ = std::clamp(rayLength - groundDistance, 0.0f, rayLength);
    const float compressionSpeed = hadContact_ ? (compression_ - lastCompression_) / dt : 0.0f;
    lastCompression_ = compression_;
    hadContact_ = true;
    const float freePoint = std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f) * suspensionDistance;
    const float springForce = suspensionSpring.spring * (compression_ - freePoint) +
                              suspensionSpring.damper * compressionSpeed;
    return std::max(0.0f, springForce);
}

WheelCollider::ContactFrame WheelCollider::contactFrame(const RigidBody& body, const RaycastHit& ground,
                                                        const glm::quat& wheelRotation,
                                                        const glm::quat& bodyRotation) const {
    ContactFrame frame;
    const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    const glm::vec3 heading = wheelRotation * steer * glm::vec3(0, 0, 1);
    frame.normal = ground.normal;
    const glm::vec3& normal = frame.normal;
    // The fallback (the heading along the normal: the axle's direction on the ground) is
    // worked out only when it is needed.
    frame.forward = safeNormalize(heading - normal * glm::dot(heading, normal), [&] {
        return safeNormalize(glm::cross(wheelRotation * glm::vec3(1, 0, 0), normal), [] { return glm::vec3(0, 0, 1); });
    });
    frame.sideways = glm::cross(normal, frame.forward);
    frame.point = ground.point;

    glm::vec3 groundVelocity(0.0f);
    if (const RigidBody* groundBody = ground.body.get()) groundVelocity = groundBody->velocityAtPoint(frame.point);
    const glm::vec3 relative = body.velocityAtPoint(frame.point) - groundVelocity;
    frame.forwardSpeed = glm::dot(relative, frame.forward);
    frame.sidewaysSpeed = glm::dot(relative, frame.sideways);
    frame.slipBase = std::max(std::abs(frame.forwardSpeed), std::max(lowSpeedBlend, 1e-3f));

    // The mass the body shows at the contact point along a direction; what does not depend
    // on the direction is worked out once for both.
    const glm::vec3 arm = frame.point - body.worldCenterOfMass();
    const glm::vec3 moments = body.inertiaTensor();
    const glm::quat toBodyFrame = glm::inverse(bodyRotation);
    const glm::vec3 inverseMoments(moments.x > 0 ? 1.0f / moments.x : 0.0f, moments.y > 0 ? 1.0f / moments.y : 0.0f,
                                   moments.z > 0 ? 1.0f / moments.z : 0.0f);
    const float inverseBodyMass = body.mass() > 0 ? 1.0f / body.mass() : 0.0f;
    auto effectiveMass = [&](const glm::vec3& direction) {
        const glm::vec3 localAxis = toBodyFrame * glm::cross(arm, direction);
        const float angular = glm::dot(localAxis, inverseMoments * localAxis);
        const float inverseMass = inverseBodyMass + angular;
        return inverseMass > 0 ? 1.0f / inverseMass : 0.0f;
    };
    frame.sideMass = effectiveMass(frame.sideways);
    frame.forwardMass = effectiveMass(frame.forward);
    return frame;
}

void WheelCollider::updateSticky(const ContactFrame& frame, float load) {
    // A nearly standing wheel with no drive holds to an anchor instead of integrating slip
    // forces that only jitter at these speeds.
    const bool undriven = std::abs(motorTorque) < kUndrivenTorque;
    const float tangentialSpeed =
        std::sqrt(frame.forwardSpeed * frame.forwardSpeed + frame.sidewaysSpeed * frame.sidewaysSpeed);
    const bool slow = tangentialSpeed < stickySpeed && std::abs(spin_ * radius - frame.forwardSpeed) < stickySpeed;
    if (undriven && slow && load > 0.0f) {
        if (!sticky_) anchor_ = frame.point;
        sticky_ = true;
    } else if (!undriven || tangentialSpeed > 2.0f * stickySpeed) {
        sticky_ = false;
    }
}

WheelCollider::TyreForces WheelCollider::holdToAnchor(const ContactFrame& frame, float dt, float load) {
    TyreForces tyre;
    const glm::vec3 offset = frame.point - anchor_;
    const bool holdForward = brakeTorque > 0.0f;
    auto hold = [&](float speed, float drift, float shownMass) {
        return -kStoppingShare * shownMass / dt * (speed + drift / kAnchorTime);
    };
    tyre.sideways = hold(frame.sidewaysSpeed, glm::dot(offset, frame.sideways), frame.sideMass);
    // Unbraked, the wheel rolls freely forward; braked, it holds like the sides.
    tyre.forward = holdForward ? hold(frame.forwardSpeed, glm::dot(offset, frame.forward), frame.forwardMass) : 0.0f;
    // The hold is static friction: the tyre's peaks bound it, and the brake bounds it forward.
    const float forwardLimit = std::min(forwardFriction.peak() * load, brakeTorque / std::max(radius, 1e-3f));
    tyre.forward = std::clamp(tyre.forward, -forwardLimit, forwardLimit);
    const float sideLimit = sidewaysFriction.peak() * load;
    const bool slipping = std::abs(tyre.sideways) > sideLimit;
    tyre.sideways = std::clamp(tyre.sideways, -sideLimit, sideLimit);
    if (slipping) sticky_ = false;
    // An undriven, unbraked wheel rolls with the ground.
    spin_ = holdForward ? 0.0f : frame.forwardSpeed / std::max(radius, 1e-3f);
    tyre.forwardSlip = 0.0f;
    tyre.sidewaysSlip = 0.0f;
    return tyre;
}

WheelCollider::TyreForces WheelCollider::slide(const ContactFrame& frame, float dt, float inertia, float load) {
    TyreForces tyre;
    // Spin against the tyre, implicit in the tyre's slope.
    const float slipNow = (spin_ * radius - frame.forwardSpeed) / frame.slipBase;
    const float tyreNow = forwardFriction.evaluate(slipNow) * load;
    const float tyreSlope = forwardFriction.slope(slipNow) * load * radius * radius / frame.slipBase;
    spinFreely(dt, inertia, radius * tyreNow, tyreSlope);
    tyre.forwardSlip = (spin_ * radius - frame.forwardSpeed) / frame.slipBase;
    tyre.forward = forwardFriction.evaluate(tyre.forwardSlip) * load;
    tyre.sidewaysSlip = frame.sidewaysSpeed / frame.slipBase;
    tyre.sideways = -sidewaysFriction.evaluate(tyre.sidewaysSlip) * load;
    // Never more than stops the sideways sliding in this tick.
    const float sideCap = kStoppingShare * frame.sideMass * std::abs(frame.sidewaysSpeed) / dt;
    tyre.sideways = std::clamp(tyre.sideways, -sideCap, sideCap);
    return tyre;
}

void WheelCollider::limitToFrictionEllipse(TyreForces& tyre, float load) const {
    const float forwardPeak = forwardFriction.peak() * load;
    const float sidePeak = sidewaysFriction.peak() * load;
    if (forwardPeak > 0.0f && sidePeak > 0.0f) {
        const float a = tyre.forward / forwardPeak;
        const float b = tyre.sideways / sidePeak;
        const float ellipse = std::sqrt(a * a + b * b);
        if (ellipse > 1.0f) {
            tyre.forward /= ellipse;
            tyre.sideways /= ellipse;
        }
    } else {
        tyre.forward = 0.0f;
        tyre.sideways = 0.0f;
    }
}

void WheelCollider::applyAndRecord(RigidBody& body, const RaycastHit& ground, const ContactFrame& frame,
                                   const TyreForces& tyre, float load, float dt) {
    // The normal load along the ground's normal (so a level bike gets no push from a tilted
    // suspension), the tyre forces at the contact point.
    const glm::vec3 contactForce = frame.normal * load + frame.forward * tyre.forward + frame.sideways * tyre.sideways;
    body.addForceAtPosition(contactForce, frame.point);
    if (RigidBody* groundBody = ground.body.get()) groundBody->addForceAtPosition(-contactForce, frame.point);

    grounded_ = true;
    angle_ = std::fmod(angle_ + glm::degrees(spin_ * dt), 360.0f);
    hit_.point = frame.point;
    hit_.normal = frame.normal;
    hit_.forwardDir = frame.forward;
    hit_.sidewaysDir = frame.sideways;
    hit_.force = load;
    hit_.forwardSlip = tyre.forwardSlip;
    hit_.sidewaysSlip = tyre.sidewaysSlip;
    hit_.forwardForce = tyre.forward;
    hit_.sidewaysForce = tyre.sideways;
    hit_.collider = ground.collider;
}

}  // namespace engine
