// The wheel collider: a ray-cast wheel with a spring-damper suspension and a slip-based tyre,
// which drives the rigid body it belongs to and keeps its own spin.
//
// Geometry: the wheel's object sits at the top of the suspension travel. Each tick a ray goes
// down the body's -up axis from there, `suspensionDistance + radius` long. When it hits, the
// compression x (0 at full extension) gives the suspension force k·x + c·ẋ along the ray's
// reverse, never pulling; that is the tyre's normal load N.
// Tyre: in the contact frame (forward = the wheel's heading projected on the ground, sideways
// = normal × forward), the forward slip is (ω·r − v_f) / max(|v_f|, v_blend) and the sideways
// slip is v_s / max(|v_f|, v_blend); each gives a force curve(slip) · stiffness · N from its
// friction curve (through (0,0), the extremum and the asymptote, flat at both joints, constant
// beyond, odd in slip), and the pair is kept inside the friction ellipse of the two peaks.
// Spin: I·dω/dt = motor − brake − r·F_f with I = ½·m·r², integrated implicitly against the
// tyre's slope, so it is stable at any tick. A nearly standing wheel with no drive switches
// to a static ("sticky") mode: an anchor spring on the contact point, limited by friction,
// holds it still instead of letting slip forces jitter it.
// Units: m, kg, N, N·m, degrees for the steer angle, rev/min for rpm.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {

class RigidBody;

// Force coefficient as a function of slip: a rise from (0,0) to the extremum and a fall to
// the asymptote, each a cubic with flat tangents at its ends; constant past the asymptote.
struct FrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The coefficient (times stiffness) at `slip`; odd in slip.
    float evaluate(float slip) const;
    // Its slope d(evaluate)/d(slip) at `slip`.
    float slope(float slip) const;
    float peak() const { return extremumValue * stiffness; }
};

struct SuspensionSpring {
    float spring = 35000.0f;        // N/m
    float damper = 4500.0f;         // N·s/m
    // 0..1 of the travel at which the spring is at its free length (0: at full extension,
    // so the rest compression is load ÷ spring); above it the spring pushes, below it nothing.
    float targetPosition = 0.0f;
};

struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};
    glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
    float force = 0.0f;          // suspension (normal) force, N
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    float forwardForce = 0.0f;   // tyre force along forwardDir, N
    float sidewaysForce = 0.0f;  // tyre force along sidewaysDir, N
    Handle<Collider> collider;
};

class WheelCollider final : public Component, public SubstepListener {
public:
    // Settings.
    float radius = 0.3f;
    float mass = 15.0f;                 // kg, for the spin inertia ½·m·r²
    float suspensionDistance = 0.2f;    // m of travel
    SuspensionSpring suspensionSpring;
    FrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    FrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float wheelDampingRate = 0.25f;     // N·m·s of spin drag
    float lowSpeedBlend = 1.0f;         // m/s below which slips are measured against this speed
    float stickySpeed = 0.08f;          // m/s below which an undriven wheel holds still
    LayerMask groundMask = kAllLayers;

    // Inputs, read every tick.
    float motorTorque = 0.0f;   // N·m, positive drives forward
    float brakeTorque = 0.0f;   // N·m, ≥ 0
    float steerAngle = 0.0f;    // degrees about the body's up axis, positive to the right

    // State.
    float rpm() const;
    float angularVelocity() const { return spin_; }    // rad/s
    // Sets the spin at once, for a bike placed on the road already moving.
    void setAngularVelocity(float radiansPerSecond) { spin_ = radiansPerSecond; }
    float rotationAngle() const { return angle_; }     // degrees, for drawing
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    float compression() const { return compression_; } // m, 0 at full extension
    bool inStaticMode() const { return sticky_; }
    // The wheel's centre and rotation (steer and spin) for drawing.
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
    RigidBody* attachedRigidBody() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void beforeStep() override;
    void beforeSubstep(float tickSeconds) override;

private:
    void registerWithPhysics();
    void unregisterFromPhysics();
    void readMount(const RigidBody& body);

    // The steps of one tick (beforeSubstep).
    struct ContactFrame;
    struct TyreForces {
        float forward = 0.0f, sideways = 0.0f;
        float forwardSlip = 0.0f, sidewaysSlip = 0.0f;
    };
    void spinFreely(float dt, float inertia, float tyreTorque, float tyreSlope);
    float suspensionLoad(float dt, float rayLength, float groundDistance);
    ContactFrame contactFrame(const RigidBody& body, const RaycastHit& ground, const glm::quat& wheelRotation,
                              const glm::quat& bodyRotation) const;
    void updateSticky(const ContactFrame& frame, float load);
    TyreForces holdToAnchor(const ContactFrame& frame, float dt, float load);
    TyreForces slide(const ContactFrame& frame, float dt, float inertia, float load);
    void limitToFrictionEllipse(TyreForces& tyre, float load) const;
    void applyAndRecord(RigidBody& body, const RaycastHit& ground, const ContactFrame& frame, const TyreForces& tyre,
                        float load, float dt);

    Handle<RigidBody> body_;
    PhysicsWorld* physics_ = nullptr;
    bool registered_ = false;
    float spin_ = 0.0f;
    float angle_ = 0.0f;
    float compression_ = 0.0f;
    float lastCompression_ = 0.0f;
    bool hadContact_ = false;
    bool grounded_ = false;
    bool sticky_ = false;
    glm::vec3 anchor_{0.0f};
    WheelHit hit_;
    // The mount in the body's object frame, read from the transforms once a fixed step (they
    // only change after it): its position (scaled by the body's scale) and rotation.
    bool mountRead_ = false;
    glm::vec3 mountOffset_{0.0f};
    glm::quat mountRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
