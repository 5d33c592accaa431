// Geometric facts of the primitive shapes a rigid body is made of (box, sphere, capsule):
// volume, moments of inertia, and the closest point to a given point. Bullet's own inertia
// for compounds and capsules is a bounding-box estimate, so the body builder uses these.
// Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace engine::physics {

struct ShapeMass {
    float volume = 0.0f;          // m³
    glm::vec3 inertiaPerKg{0.0f}; // principal moments per kilogram, in the shape's own frame
};

// Zero volume for shapes that are not box, sphere or capsule.
ShapeMass massOf(const btCollisionShape& shape);

// The point of the solid shape (placed at `world`) closest to `point`; `point` itself when it
// is inside. False for shapes that are not box, sphere or capsule.
bool closestPoint(const btCollisionShape& shape, const btTransform& world, const glm::vec3& point,
                  glm::vec3& closest);

}  // namespace engine::physics
