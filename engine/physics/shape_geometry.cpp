// Volumes, inertia and closest points of boxes, spheres and capsules. See shape_geometry.h.
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace engine::physics {

namespace {
// Works out mass properties and closest points analytically, in the shape's own frame. Both public
// functions switch on Bullet's shape type, and each static_cast relies on the case it stands in.
// massOf gives moments for one kilogram, so a caller scales them by the mass it chooses.
// closestPoint takes the query into the shape's frame, solves it there and carries the answer back
// to world space.
constexpr float kPi = 3.14159265358979f;

glm::vec3 axisVector(int axis) {
    glm::vec3 v(0.0f);
    v[axis] = 1.0f;
    return v;
}
}  // namespace

ShapeMass massOf(const btCollisionShape& shape) {
    ShapeMass mass;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const glm::vec3 size = 2.0f * toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        mass.volume = size.x * size.y * size.z;
        // With size (2, 1, 1) the volume is 2 and the moments are (2, 5, 5) / 12: each axis takes
        // the squares of the other two sides.
        mass.inertiaPerKg = glm::vec3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                                      size.x * size.x + size.y * size.y) / 12.0f;
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        mass.volume = 4.0f / 3.0f * kPi * r * r * r;
        mass.inertiaPerKg = glm::vec3(0.4f * r * r);
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const float r = capsule.getRadius();
        const float h = 2.0f * capsule.getHalfHeight();  // the cylinder between the caps
        const float cylinder = kPi * r * r * h;
        const float caps = 4.0f / 3.0f * kPi * r * r * r;
        mass.volume = cylinder + caps;
        const float mc = cylinder / mass.volume;  // shares of one kilogram
        const float ms = caps / mass.volume;
        const float along = mc * r * r / 2.0f + ms * 0.4f * r * r;
        // Each half ball's centre of mass lies 3r/8 beyond its flat face, so moving it out by h/2
        // adds h²/4 + 3hr/8. For r = 0.5 and h = 1, mc is 0.6 and ms 0.4, giving 0.115 along and
        // 0.3025 across.
        const float across = mc * (h * h / 12.0f + r * r / 4.0f) + ms * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
        mass.inertiaPerKg = glm::vec3(across);
        mass.inertiaPerKg[capsule.getUpAxis()] = along;
        break;
    }
    default:
        break;
    }
    return mass;
}

bool closestPoint(const btCollisionShape& shape, const btTransform& world, const glm::vec3& point,
                  glm::vec3& closest) {
    // invXform transposes the basis instead of inverting it, so `world` must hold rotation and
    // translation only.
    const glm::vec3 local = toGlm(world.invXform(toBt(point)));
    glm::vec3 onShape;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const glm::vec3 half = toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        onShape = glm::clamp(local, -half, half);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        const float d = glm::length(local);
        // The inside test also keeps a point at the centre, where d is 0, away from the division.
        onShape = d <= r ? local : local * (r / d);
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const glm::vec3 axis = axisVector(capsule.getUpAxis());
        const float half = capsule.getHalfHeight();
        // The nearest point of the core segment reduces the rest to the sphere case. With a Y
        // axis, half = 0.5 and r = 0.5, local (3, 4.5, 0) gives onSegment (0, 0.5, 0), d = 5 and
        // the result (0.3, 0.9, 0).
        const glm::vec3 onSegment = axis * std::clamp(glm::dot(local, axis), -half, half);
        const glm::vec3 away = local - onSegment;
        const float d = glm::length(away);
        const float r = capsule.getRadius();
        onShape = d <= r ? local : onSegment + away * (r / d);
        break;
    }
    default:
        return false;
    }
    closest = toGlm(world * toBt(onShape));
    return true;
}

}  // namespace engine::physics
