// A camera on an object: it looks along the object's +z with +y up (left-handed: +x is on
// the right of the picture). Several may exist; the renderer draws the enabled ones on active
// objects, lowest depth first, each over the previous picture.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/render_component.h"

namespace engine {

class Camera : public RenderComponent {
public:
    enum class Clear { Sky, DepthOnly, Nothing };

    Camera() : RenderComponent(Kind::Camera) {}

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    float depth = 0.0f;         // drawing order: lower first
    Clear clear = Clear::Sky;   // what is under this camera's picture

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

    // The matrices for any eye; OpenGL clip space (z in -1..1), left-handed view space.
    static glm::mat4 viewFrom(const glm::vec3& position, const glm::quat& rotation);
    static glm::mat4 perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
};

}  // namespace engine
