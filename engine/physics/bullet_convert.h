// Conversions between the engine's glm types and Bullet's. Both use the same axes (the
// engine's left-handed frame is carried through unchanged: Bullet does not care about
// handedness), so these are plain copies. Internal to the physics layer.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine::physics
