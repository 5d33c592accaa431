// Colliders: registration with the physics world and the Bullet shapes of each kind.
// The physics world owns the shapes built here (see physics_world_impl.h); a MeshCollider
// owns the triangle arrays its shape reads, and leaves the simulation before freeing them.
#include "engine/physics/collider.h"

#include <algorithm>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics::ColliderRecord;
using physics::toBt;
using physics::toGlm;

namespace {

// Sizes below this (m) are raised to it: Bullet cannot work with empty shapes.
constexpr float kSmallestSize = 1e-4f;
// Bullet's default collision margin (m); thin shapes get a smaller one.
constexpr float kMargin = 0.04f;

ColliderRecord* recordOf(const Collider& collider) { return static_cast<ColliderRecord*>(collider.physicsData); }

void notifyChanged(Collider& collider) {
    if (ColliderRecord* record = recordOf(collider)) {
        record->impl->markDirty(*record);
    } else if (PhysicsWorld* physics = PhysicsWorld::of(collider.world())) {
        physics->colliderChanged(collider);
    }
}

void unregister(Collider& collider) {
    if (ColliderRecord* record = recordOf(collider)) record->impl->removeCollider(collider);
}

float largest(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// The arrays a mesh shape reads; they must stay put as long as the shape lives.
struct MeshArrays {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
};

}  // namespace

Collider::~Collider() { unregister(*this); }

RigidBody* Collider::attachedRigidBody() const {
    for (const Transform* at = &transform(); at != nullptr; at = at->parent()) {
        for (const auto& component : at->gameObject().components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body != nullptr && !body->destroyed()) return body;
        }
    }
    return nullptr;
}

glm::vec3 Collider::boundsCenter() const {
    btVector3 low;
    btVector3 high;
    const ColliderRecord* record = recordOf(*this);
    if (record != nullptr && record->object != nullptr) {
        record->shape->getAabb(record->object->getWorldTransform(), low, high);
        return toGlm((low + high) * 0.5f);
    }
    if (record != nullptr && record->body != nullptr && record->body->inWorld && record->childIndex >= 0) {
        record->body->partShape(record->childIndex).getAabb(record->body->partPose(record->childIndex), low, high);
        return toGlm((low + high) * 0.5f);
    }
    // Not in the simulation: the centre of the shape (exact for the symmetric primitives).
    const Transform& t = transform();
    return t.position() + t.rotation() * (t.lossyScale() * center);
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    markDirty();
}

void Collider::setMaterial(const PhysicsMaterial& newMaterial) {
    material = newMaterial;
    markDirty();
}

void Collider::onEnable() { notifyChanged(*this); }
void Collider::onDisable() { notifyChanged(*this); }
void Collider::onDestroy() { unregister(*this); }
void Collider::markDirty() { notifyChanged(*this); }

btCollisionShape* BoxCollider::createShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kSmallestSize));
    auto* box = new btBoxShape(toBt(half));
    // The margin lies inside the box; a thin box needs a thinner one.
    box->setMargin(std::min(kMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    return box;
}

btCollisionShape* SphereCollider::createShape(const glm::vec3& scale) const {
    return new btSphereShape(std::max(kSmallestSize, std::abs(radius) * largest(glm::abs(scale))));
}

btCollisionShape* CapsuleCollider::createShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, s[i]);
    }
    const float r = std::max(kSmallestSize, std::abs(radius) * across);
    const float cylinder = std::max(0.0f, std::abs(height) * s[axis] - 2.0f * r);
    if (axis == 0) return new btCapsuleShapeX(r, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

btCollisionShape* MeshCollider::createShape(const glm::vec3& scale) const {
    // Whole triangles whose corners exist; the rest is dropped with a warning.
    auto arrays = std::make_unique<MeshArrays>();
    std::size_t dropped = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            ++dropped;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) arrays->indices.push_back(static_cast<int>(indices[i + k]));
    }
    if (dropped > 0 || indices.size() % 3 != 0) {
        logWarning("mesh collider '", gameObject().name(), "': ", dropped, " triangles with missing corners dropped");
    }
    if (arrays->indices.empty()) {
        logWarning("mesh collider '", gameObject().name(), "' has no triangles");
        return nullptr;
    }
    arrays->vertices.reserve(vertices.size() * 3);
    for (const glm::vec3& vertex : vertices) {
        const glm::vec3 scaled = vertex * scale;
        arrays->vertices.insert(arrays->vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    arrays->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(arrays->indices.size() / 3), arrays->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), arrays->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto* shape = new btBvhTriangleMeshShape(arrays->triangles.get(), true, true);
    // The physics world drops the previous shape before asking for a new one.
    delete static_cast<MeshArrays*>(meshData_);
    meshData_ = arrays.release();
    return shape;
}

MeshCollider::~MeshCollider() {
    // Out of the simulation before the arrays its shape reads go.
    unregister(*this);
    delete static_cast<MeshArrays*>(meshData_);
    meshData_ = nullptr;
}

}  // namespace engine
