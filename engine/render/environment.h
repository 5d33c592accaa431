// The look of the world around the objects: the sky gradient, the ambient light and the fog.
// One per renderer; the scene builder sets it. Colours are linear 0..1.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Environment {
    glm::vec3 skyZenith{0.25f, 0.45f, 0.85f};   // straight up
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};  // at eye level
    glm::vec3 ground{0.35f, 0.33f, 0.30f};      // below the horizon
    glm::vec3 ambient{0.25f, 0.25f, 0.28f};     // added to every lit surface
    bool fog = false;
    glm::vec3 fogColour{0.75f, 0.85f, 0.95f};
    float fogDensity = 0.01f;  // per metre; the fogged fraction is 1 - exp(-(density·distance)²)
};

}  // namespace engine
