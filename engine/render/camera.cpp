// Camera matrices. See camera.h.
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

// Normalizing comes first because the conjugate is the inverse of a unit quaternion and of no
// other length.
glm::mat4 Camera::viewFrom(const glm::vec3& position, const glm::quat& rotation) {
    // The inverse of the eye's pose: undo the translation, then the rotation.
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 Camera::perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    // At 0 or 180 degrees the projection's scale degenerates, so the angle stays within 1..179.
    const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    const float nearZ = std::max(nearClip, 1e-4f);
    // Keeps the depth range from collapsing: nearClip 0.1 with farClip 0.05 gives farZ 0.1001, so
    // far minus near is never zero.
    const float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearZ, farZ);
}

glm::mat4 Camera::viewMatrix() const { return viewFrom(transform().position(), transform().rotation()); }

glm::mat4 Camera::projectionMatrix(float aspect) const { return perspective(fieldOfView, aspect, nearClip, farClip); }

}  // namespace engine
