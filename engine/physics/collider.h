// Colliders: the shapes of objects for contacts, triggers and queries.
//
// A collider belongs to the nearest RigidBody on its object or an ancestor (several colliders,
// from child objects too, make one compound body); with no rigid body above it, it is static.
// A trigger reports enter/stay/exit but pushes nothing. Enabling or disabling a collider (or
// deactivating its object) adds it to or takes it out of the simulation at the next step.
// Sizes are in the object's local frame, scaled by its lossy scale when the body is built.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    PhysicsMaterial material;
    glm::vec3 center{0.0f};  // offset of the shape in the object's frame

    RigidBody* attachedRigidBody() const;
    // The centre of the collider's world bounding box.
    glm::vec3 boundsCenter() const;

    // Changes take effect at the next step.
    void setTrigger(bool trigger);
    void setMaterial(const PhysicsMaterial& newMaterial);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Physics-layer bookkeeping.
    virtual btCollisionShape* createShape(const glm::vec3& scale) const = 0;
    void markDirty();
    void* physicsData = nullptr;  // owned by the physics world
};

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
    btCollisionShape* createShape(const glm::vec3& scale) const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    btCollisionShape* createShape(const glm::vec3& scale) const override;
};

// A capsule along the local axis `direction` (0 = x, 1 = y, 2 = z); `height` includes the caps.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    btCollisionShape* createShape(const glm::vec3& scale) const override;
};

// A static triangle mesh (roads, ramps): vertices in the object's frame, three indices per
// triangle. Only for colliders without a dynamic rigid body.
class MeshCollider final : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<unsigned> indices;
    btCollisionShape* createShape(const glm::vec3& scale) const override;
    ~MeshCollider() override;

private:
    mutable void* meshData_ = nullptr;  // the triangle array Bullet's mesh shape reads
};

}  // namespace engine
