// How a surface looks: a base colour, an optional texture, an opacity, an emission (light the
// surface gives off by itself: lamps, brake lights) and named colour properties.
//
// Named colours follow the usual shader property names: "_Color" is the base colour and
// "_EmissionColor" the emission; any other name is kept for game code and shaders to come.
// Renderers share a material through a shared_ptr, so changing it changes every object that
// uses it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(const glm::vec4& baseColour) : colour(baseColour) {}

    glm::vec4 colour{1.0f};
    TexturePtr texture;       // nullptr: plain colour
    float opacity = 1.0f;     // multiplies the alpha of colour and texture; below 1 blends
    glm::vec3 emission{0.0f};
    bool lit = true;          // false: colour as is, no lighting (signs, lamps)
    bool affectedByFog = true;

    void setColour(std::string_view name, const glm::vec4& value);
    // The named colour; absent names read nothing.
    std::optional<glm::vec4> getColour(std::string_view name) const;
    bool hasColour(std::string_view name) const { return getColour(name).has_value(); }
    // The alpha the surface is drawn with.
    float finalAlpha() const { return colour.a * opacity; }
    bool transparent() const { return finalAlpha() < 0.999f; }

private:
    std::vector<std::pair<std::string, glm::vec4>> extraColours_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
