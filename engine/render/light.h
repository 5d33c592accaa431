// A light on an object: the sun (directional, shining along the object's +z) or a point
// light (brake lights, street lamps) with a range beyond which it adds nothing.
//
// The renderer uses the first enabled directional light as the sun and up to
// kMaxPointLights point lights, nearest to the camera first. A point light with a glow size
// also gets a soft additive halo drawn around it.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/render_component.h"

namespace engine {

class Light : public RenderComponent {
public:
    static constexpr int kMaxPointLights = 8;
    enum class Type { Directional, Point };

    Light() : RenderComponent(Kind::Light) {}
    explicit Light(Type lightType) : RenderComponent(Kind::Light), type(lightType) {}

    Type type = Type::Point;
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point lights: metres to zero
    float glowSize = 0.0f;    // point lights: halo diameter in metres; 0: none
};

}  // namespace engine
