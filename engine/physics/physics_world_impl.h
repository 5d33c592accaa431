// The physics world's insides: Bullet's world and the records that tie our components to
// Bullet's objects. Internal to the physics layer.
//
// Ownership: the Impl owns every record, every Bullet object and every shape. A RigidBody's
// physicsData points at its BodyRecord, a Collider's at its ColliderRecord; the records point
// back at their components. Whoever goes first unhooks the other: a component's removal
// deletes its record, and the physics world's destruction clears the components' pointers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/restitution_solver.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics {

struct BodyRecord;
struct ColliderRecord;

// What a Bullet collision object stands for: its user pointer.
struct CollisionOwner {
    BodyRecord* body = nullptr;          // the rigid body it is part of (its compound, or a trigger on it)
    ColliderRecord* collider = nullptr;  // set when the object is one collider (a static one or a trigger)
    bool dynamic = false;                // moved by forces (or a trigger riding on such a body)
    bool trigger = false;
    bool detects = true;                 // false: in no pair and no query
    // Whether a collider of the object may be heard (the contact tracker asks every tick):
    // worked out once a step, as components only come during frames.
    mutable std::uint64_t heardInStep = 0;
    mutable bool heard = false;
};

const CollisionOwner* ownerOf(const btCollisionObject* object);
// The collider a contact point or a ray hit on `object` belongs to; `childIndex` is the
// compound child for a rigid body (ignored for objects that are one collider).
ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex);

struct ColliderRecord {
    Collider* component = nullptr;
    PhysicsWorld::Impl* impl = nullptr;
    BodyRecord* body = nullptr;  // set while a body holds it (as a compound child or a trigger)
    int childIndex = -1;         // its child in the body's compound
    // The collider's own Bullet object: a static collider, or a trigger (static or riding a body).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;  // smooths internal edges of a mesh
    btTransform offsetInBody = btTransform::getIdentity();  // a trigger on a body: pose in the body frame
    glm::vec3 placedPosition{0.0f};  // a static collider: its object's pose when placed
    glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    CollisionOwner owner;
    PhysicsMaterial material;  // as built
    bool trigger = false;      // as built
    bool dirty = false;
    bool warnedMesh = false;
    bool broadphaseOnly = false;  // its object is in Bullet's broadphase, not its object list (a static one)
};

struct BodyRecord {
    RigidBody* component = nullptr;
    PhysicsWorld::Impl* impl = nullptr;
    std::unique_ptr<btRigidBody> native;
    // The body's shape: one collider's own shape when it sits at the centre of mass on the
    // principal axes (convex, so Bullet's continuous collision works on it), else a compound.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // the parts, by child index
    std::vector<ColliderRecord*> solidChildren;  // by child index; null once removed
    std::vector<ColliderRecord*> triggers;
    CollisionOwner owner;
    glm::vec3 comOffset{0.0f};                     // centre of mass from the object's origin, object axes
    glm::quat principal{1.0f, 0.0f, 0.0f, 0.0f};   // the body frame (principal axes) in the object's axes
    glm::vec3 inertiaPerKg{0.1f};                  // principal moments per kilogram
    bool inWorld = false;
    bool dynamic = false;
    bool dirty = false;
    // A dynamic body that detects no collisions: Bullet leaves it alone (simulation disabled,
    // its bounds not updated) and the step carries it on by its velocities.
    bool dormant = false;
    // Forces and torques game code added this fixed step; re-applied before every tick.
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    glm::vec3 angularAcceleration{0.0f};
    bool hasContinuous = false;
    // Velocities at the start of the current tick: contacts report the speed they met with.
    glm::vec3 linearBeforeTick{0.0f};
    glm::vec3 angularBeforeTick{0.0f};
    // The object pose of the current tick, worked out once for all its readers (two wheels on
    // a bike): valid while `poseTick` is the Impl's `listenerTick`.
    std::uint64_t poseTick = 0;
    glm::vec3 tickPosition{0.0f};
    glm::quat tickRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The object's pose after the last write, to notice game code moving it.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The Bullet pose that write came from: a body that has not moved since (asleep, at rest)
    // has nothing new to write. Cleared whenever the body is placed from its transform.
    btTransform writtenFrame = btTransform::getIdentity();
    bool frameWritten = false;
    // Kinematic moves: asked for by movePosition/moveRotation, or a transform set by game code.
    bool movePositionAsked = false;
    bool moveRotationAsked = false;
    glm::vec3 askedPosition{0.0f};
    glm::quat askedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool moving = false;
    bool writeBackAfterMove = false;
    btTransform moveFrom = btTransform::getIdentity();
    btTransform moveTo = btTransform::getIdentity();

    // The solid parts: their shapes and world poses.
    int partCount() const { return static_cast<int>(childShapes.size()); }
    const btCollisionShape& partShape(int index) const { return *childShapes[static_cast<std::size_t>(index)]; }
    btTransform partPose(int index) const {
        return compound != nullptr ? native->getWorldTransform() * compound->getChildTransform(index)
                                   : native->getWorldTransform();
    }

    // The body frame for an object pose, and back.
    btTransform bodyFrame(const glm::vec3& objectPosition, const glm::quat& objectRotation) const;
    void objectPose(const btTransform& frame, glm::vec3& position, glm::quat& rotation) const;
};

// The overlap filter: which pairs of objects the broadphase hands to the narrowphase.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine::physics

namespace engine {

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, World& world);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Records (physics_world.cpp).
    physics::BodyRecord& bodyRecord(RigidBody& body);
    physics::ColliderRecord& colliderRecord(Collider& collider);
    void markDirty(physics::BodyRecord& body);
    void markDirty(physics::ColliderRecord& collider);
    void removeBody(RigidBody& body);
    void removeCollider(Collider& collider);
    void adoptExisting();

    // Building (body_builder.cpp).
    void settleChanges();
    void settleCollider(physics::ColliderRecord& collider);
    void rebuildBody(physics::BodyRecord& body);
    void tearDownBody(physics::BodyRecord& body);
    void buildStatic(physics::ColliderRecord& collider);
    void addToBroadphaseOnly(btCollisionObject& object, int group, int mask);
    void removeFromBroadphaseOnly(btCollisionObject& object);
    void removeOwnObject(physics::ColliderRecord& collider);
    void detachFromBody(physics::ColliderRecord& collider);
    void applyBodySettings(physics::BodyRecord& body);
    void placeTriggers(physics::BodyRecord& body);
    void applyDetection(physics::BodyRecord& body);

    // The step (simulation.cpp).
    void fixedStep(float seconds);
    void pushGamePoses();
    void applyContinuous(physics::BodyRecord& body);
    void carryDormant(physics::BodyRecord& body);
    void enforceLimits(physics::BodyRecord& body);
    void writePoses();

    PhysicsWorld& owner;
    World& world;

    // Bullet's pools of contact manifolds and pair algorithms, made (and every element touched)
    // when the world is: its default of 4096 each is about 4 MB of pages written at every scene
    // load. Our busiest scene (the street race) keeps a few hundred pairs; past the pool Bullet
    // takes more from the heap, so the size changes the cost of a load, not what is simulated.
    static btDefaultCollisionConstructionInfo poolSizes();
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    physics::RestitutionSolver solver;
    btDiscreteDynamicsWorld dynamics;
    physics::PairFilter pairFilter;
    btEmptyShape emptyShape;  // the shape of a body with no solid collider

    std::vector<std::unique_ptr<physics::BodyRecord>> bodies;  // by rigid-body serial
    std::vector<std::unique_ptr<physics::ColliderRecord>> colliders;  // by collider serial
    std::vector<physics::ColliderRecord*> staticColliders;  // with an own object and no body
    std::vector<physics::BodyRecord*> dirtyBodies;
    std::vector<physics::ColliderRecord*> dirtyColliders;
    std::vector<physics::BodyRecord*> settlingBodies;        // scratch of settleChanges
    std::vector<physics::ColliderRecord*> settlingColliders;
    // A listener with the component it is (named in failures), cast once when it registers.
    struct Listener {
        SubstepListener* listener = nullptr;  // null once removed, compacted before each step
        const Component* component = nullptr;
    };
    std::vector<Listener> listeners;
    physics::ContactTracker contacts;

    // The overlap probe: a sphere on an object that never joins the world.
    btSphereShape probeShape{1.0f};
    btCollisionObject probeObject;

    float tick = 0.0f;           // seconds of one Bullet tick, as last stepped
    // Numbers the ticks' listener passes; 0 outside them, where no pose is cached.
    std::uint64_t listenerTick = 0;
    std::uint64_t ticksSoFar = 0;
    bool forcesGoStraight = false;  // inside the substep listeners: forces act on this tick only
    bool adopted = false;
};

}  // namespace engine
