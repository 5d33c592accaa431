// A rigid body: makes its object (and the colliders on it and its children) move under
// forces, gravity and contacts.
//
// After each fixed step the object's transform takes the body's pose; a transform set by
// game code (or by setPosition/setRotation) is pushed to the body before the next step.
// A kinematic body is moved only by its transform and pushes dynamic bodies aside. Rotation
// freezes are per world axis. Units: kg, m, s, N.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class RigidBody final : public Component {
public:
    ~RigidBody() override;

    // Settings; read when the body is built and kept in step when set through the setters.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    float drag() const { return drag_; }                 // linear damping, 1/s
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }   // angular damping, 1/s
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    // A dynamic body that detects no collisions is in no pair and no query, and still moves:
    // the physics layer carries it on by its velocities, gravity and forces, outside Bullet's
    // broadphase, so it costs next to nothing a tick. Switching is cheap (no rebuild), so
    // game code may take far-away bodies out and bring them back as something nears.
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool detect);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);
    // Freeze (true) or release rotation about each world axis.
    glm::bvec3 frozenRotation() const { return frozenRotation_; }
    void setFrozenRotation(const glm::bvec3& frozen);
    glm::bvec3 frozenPosition() const { return frozenPosition_; }
    void setFrozenPosition(const glm::bvec3& frozen);
    // The centre of mass in the object's frame; moving it keeps the colliders where they are.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    glm::vec3 worldCenterOfMass() const;
    // Principal moments of inertia (kg·m²) about the centre of mass, from the shapes and mass,
    // and the rotation of their axes in the object's frame (identity for symmetric bodies).
    glm::vec3 inertiaTensor() const;
    glm::quat inertiaTensorRotation() const;
    float maxAngularVelocity = 50.0f;  // rad/s

    // State.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& metresPerSecond);
    glm::vec3 angularVelocity() const;                  // rad/s, world frame
    void setAngularVelocity(const glm::vec3& radiansPerSecond);
    glm::vec3 velocityAtPoint(const glm::vec3& worldPoint) const;
    glm::vec3 position() const;                          // the body's pose, world frame
    glm::quat rotation() const;
    void getPose(glm::vec3& position, glm::quat& rotation) const;  // both at once: one conversion
    void setPosition(const glm::vec3& world);            // teleport, keeps velocity
    void setRotation(const glm::quat& world);
    void movePosition(const glm::vec3& world);           // kinematic move for the next step
    void moveRotation(const glm::quat& world);
    bool isSleeping() const;
    void wakeUp();

    // Forces.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `center` falling off linearly to 0 at `radius` (no falloff when the
    // radius is 0), applied at the body's closest point; `upwardsModifier` lowers the apparent
    // centre the push comes from by that many metres, so that it lifts.
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Physics-layer bookkeeping.
    btRigidBody* native() const { return native_; }
    void* physicsData = nullptr;  // owned by the physics world

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool detectCollisions_ = true;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    glm::bvec3 frozenRotation_{false};
    glm::bvec3 frozenPosition_{false};
    glm::vec3 centerOfMass_{0.0f};
    btRigidBody* native_ = nullptr;
};

}  // namespace engine
