// The physics world: its public face, Bullet's set-up and teardown, and the records that tie
// components to Bullet objects. Building is in body_builder.cpp, the step in simulation.cpp,
// queries in queries.cpp, events in contact_tracker.cpp.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/material_combine.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;

namespace physics {

const CollisionOwner* ownerOf(const btCollisionObject* object) {
    return object == nullptr ? nullptr : static_cast<const CollisionOwner*>(object->getUserPointer());
}

ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) {
    const CollisionOwner* owner = ownerOf(object);
    if (owner == nullptr) return nullptr;
    if (owner->collider != nullptr) return owner->collider;
    if (owner->body == nullptr || childIndex < 0) return nullptr;
    const auto& children = owner->body->solidChildren;
    return static_cast<std::size_t>(childIndex) < children.size() ? children[static_cast<std::size_t>(childIndex)]
                                                                    : nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const CollisionOwner* a = ownerOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const CollisionOwner* b = ownerOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr || !a->detects || !b->detects) return false;
    if (a->body != nullptr && a->body == b->body) return false;  // parts of one body
    if (a->dynamic || b->dynamic) return true;
    // Neither moves under forces: only a trigger meeting a kinematic body (or riding one).
    return (a->trigger || b->trigger) && (a->body != nullptr || b->body != nullptr);
}

btTransform BodyRecord::bodyFrame(const glm::vec3& objectPosition, const glm::quat& objectRotation) const {
    return toBt(objectPosition + objectRotation * comOffset, glm::normalize(objectRotation * principal));
}

void BodyRecord::objectPose(const btTransform& frame, glm::vec3& position, glm::quat& rotation) const {
    rotation = glm::normalize(toGlm(frame.getRotation()) * glm::inverse(principal));
    position = toGlm(frame.getOrigin()) - rotation * comOffset;
}

}  // namespace physics

// ---- the Impl ---------------------------------------------------------------------------------

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& physicsWorld, World& engineWorld)
    : owner(physicsWorld),
      world(engineWorld),
      dispatcher(&configuration),
      dynamics(&dispatcher, &broadphase, &solver, &configuration) {
    dynamics.setGravity(physics::toBt(owner.settings_.gravity));
    dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static colliders keep their bounds until we move them (and then update them ourselves).
    dynamics.setForceUpdateAllAabbs(false);
    physics::installMaterialCombiner();
    // Every penetration is resolved by split impulses (positions only): pushing bodies apart
    // through their velocities would add energy, and a ball would bounce higher than it fell.
    dynamics.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    probeObject.setCollisionShape(&probeShape);
}

PhysicsWorld::Impl::~Impl() {
    // Out of Bullet's world first (it touches its objects when it goes), then unhook the
    // components, which outlive us when the physics world is removed before the world.
    for (auto& body : bodies) {
        if (body->inWorld) dynamics.removeRigidBody(body->native.get());
        body->inWorld = false;
        body->component->physicsData = nullptr;
        attachNative(*body->component, nullptr);
    }
    for (auto& collider : colliders) {
        if (collider->object != nullptr && collider->object->getBroadphaseHandle() != nullptr) {
            if (collider->broadphaseOnly) {
                removeFromBroadphaseOnly(*collider->object);
            } else {
                dynamics.removeCollisionObject(collider->object.get());
            }
        }
        collider->component->physicsData = nullptr;
    }
}

BodyRecord& PhysicsWorld::Impl::bodyRecord(RigidBody& body) {
    if (body.physicsData != nullptr) return *static_cast<BodyRecord*>(body.physicsData);
    auto record = std::make_unique<BodyRecord>();
    record->component = &body;
    record->impl = this;
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, &emptyShape, btVector3(1, 1, 1));
    record->native = std::make_unique<btRigidBody>(info);
    record->native->setUserPointer(&record->owner);
    record->native->setDamping(0.0f, 0.0f);  // our drag is applied per tick (simulation.cpp)
    record->native->setWorldTransform(record->bodyFrame(body.transform().position(), body.transform().rotation()));
    record->native->setInterpolationWorldTransform(record->native->getWorldTransform());
    record->owner.body = record.get();
    body.physicsData = record.get();
    attachNative(body, record->native.get());
    BodyRecord& created = *record;
    const auto at = std::lower_bound(bodies.begin(), bodies.end(), body.serial(),
                                     [](const auto& entry, std::uint64_t serial) { return entry->component->serial() < serial; });
    bodies.insert(at, std::move(record));
    return created;
}

ColliderRecord& PhysicsWorld::Impl::colliderRecord(Collider& collider) {
    if (collider.physicsData != nullptr) return *static_cast<ColliderRecord*>(collider.physicsData);
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    record->impl = this;
    collider.physicsData = record.get();
    ColliderRecord& created = *record;
    const auto at = std::lower_bound(colliders.begin(), colliders.end(), collider.serial(),
                                     [](const auto& entry, std::uint64_t serial) { return entry->component->serial() < serial; });
    colliders.insert(at, std::move(record));
    return created;
}

void PhysicsWorld::Impl::markDirty(BodyRecord& body) {
    if (body.dirty) return;
    body.dirty = true;
    dirtyBodies.push_back(&body);
}

void PhysicsWorld::Impl::markDirty(ColliderRecord& collider) {
    if (collider.dirty) return;
    collider.dirty = true;
    dirtyColliders.push_back(&collider);
}

void PhysicsWorld::Impl::removeBody(RigidBody& component) {
    if (component.physicsData == nullptr) return;
    BodyRecord* body = static_cast<BodyRecord*>(component.physicsData);
    // Its colliders look for their new place (static, or a body further up) at the next step.
    for (ColliderRecord* child : body->solidChildren) {
        if (child != nullptr && child->body == body) markDirty(*child);
    }
    for (ColliderRecord* trigger : body->triggers) {
        if (trigger != nullptr && trigger->body == body) markDirty(*trigger);
    }
    tearDownBody(*body);
    std::erase(dirtyBodies, body);
    std::erase(settlingBodies, body);
    component.physicsData = nullptr;
    attachNative(component, nullptr);
    std::erase_if(bodies, [body](const auto& entry) { return entry.get() == body; });
}

void PhysicsWorld::Impl::removeCollider(Collider& component) {
    if (component.physicsData == nullptr) return;
    ColliderRecord* collider = static_cast<ColliderRecord*>(component.physicsData);
    contacts.forget(*collider);
    detachFromBody(*collider);
    removeOwnObject(*collider);
    std::erase(dirtyColliders, collider);
    std::erase(settlingColliders, collider);
    component.physicsData = nullptr;
    std::erase_if(colliders, [collider](const auto& entry) { return entry.get() == collider; });
}

void PhysicsWorld::Impl::adoptExisting() {
    adopted = true;
    // Components that were enabled before this physics world joined the world.
    for (RigidBody* body : world.findComponents<RigidBody>()) {
        if (body->physicsData == nullptr && body->created() && body->isActiveAndEnabled()) markDirty(bodyRecord(*body));
    }
    for (Collider* collider : world.findComponents<Collider>()) {
        if (collider->physicsData == nullptr && collider->created() && collider->isActiveAndEnabled()) {
            markDirty(colliderRecord(*collider));
        }
    }
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world), settings_(settings), impl_(std::make_unique<Impl>(*this, world)) {}

// Leaves the world's systems (while the world lives), so that components outliving us (a
// wheel's onDisable at the world's teardown) find no physics world rather than a dead one.
PhysicsWorld::~PhysicsWorld() {
    if (worldAlive_) world_.removeSystem(this);
}

void PhysicsWorld::worldDestroyed() { worldAlive_ = false; }

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.findSystem<PhysicsWorld>(); }

void PhysicsWorld::attachNative(RigidBody& body, btRigidBody* native) { body.native_ = native; }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    settings_.gravity = gravity;
    impl_->dynamics.setGravity(physics::toBt(gravity));
    // Bodies that ignore gravity keep none (Bullet skips them: they carry its opt-out flag).
}

void PhysicsWorld::addSubstepListener(SubstepListener* listener) {
    if (listener == nullptr) return;
    auto& listeners = impl_->listeners;
    const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const Impl::Listener& entry) {
        return entry.listener == listener;
    });
    if (!known) listeners.push_back({listener, dynamic_cast<const Component*>(listener)});
}

void PhysicsWorld::removeSubstepListener(SubstepListener* listener) {
    // Left as a hole while a step may be walking the list; compacted before the next one.
    for (Impl::Listener& entry : impl_->listeners) {
        if (entry.listener == listener) entry = {};
    }
}

void PhysicsWorld::addDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& colour) {
    if (settings_.collectDebugLines) debugLines_.push_back({from, to, colour});
}

std::uint64_t PhysicsWorld::stateHash() const {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
    auto mix = [&hash](float value) {
        unsigned char bytes[sizeof(float)];
        std::memcpy(bytes, &value, sizeof(float));
        for (unsigned char byte : bytes) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    };
    auto mixVector = [&](const btVector3& v) {
        mix(v.x());
        mix(v.y());
        mix(v.z());
    };
    for (const auto& body : impl_->bodies) {  // by rigid-body serial
        if (!body->inWorld || !body->dynamic) continue;
        const btRigidBody& native = *body->native;
        mixVector(native.getWorldTransform().getOrigin());
        const btQuaternion rotation = native.getWorldTransform().getRotation();
        mix(rotation.x());
        mix(rotation.y());
        mix(rotation.z());
        mix(rotation.w());
        mixVector(native.getLinearVelocity());
        mixVector(native.getAngularVelocity());
    }
    return hash;
}

void PhysicsWorld::fixedStep(World&, float seconds) { impl_->fixedStep(seconds); }

void PhysicsWorld::objectDestroyed(GameObject& object) {
    // Components whose onDestroy did not run (never created) still leave cleanly.
    for (const auto& component : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) impl_->removeCollider(*collider);
        if (auto* body = dynamic_cast<RigidBody*>(component.get())) impl_->removeBody(*body);
    }
}

void PhysicsWorld::bodyChanged(RigidBody& body) { impl_->markDirty(impl_->bodyRecord(body)); }
void PhysicsWorld::bodyRemoved(RigidBody& body) { impl_->removeBody(body); }
void PhysicsWorld::colliderChanged(Collider& collider) { impl_->markDirty(impl_->colliderRecord(collider)); }
void PhysicsWorld::colliderRemoved(Collider& collider) { impl_->removeCollider(collider); }

}  // namespace engine
