// Named colour properties of a material. See material.h.
#include "engine/render/material.h"

namespace engine {

namespace {
// Two reserved names read and write the public `colour` and `emission` fields, so named and direct
// access see the same values; other names live in a list searched front to back, which setColour
// keeps to one entry per name.
constexpr std::string_view kBaseColour = "_Color";
constexpr std::string_view kEmissionColour = "_EmissionColor";
}  // namespace

void Material::setColour(std::string_view name, const glm::vec4& value) {
    if (name == kBaseColour) {
        colour = value;
    } else if (name == kEmissionColour) {
        // Alpha is dropped, so (1, 0, 0, 0.5) reads back from getColour as (1, 0, 0, 1).
        emission = glm::vec3(value);
    } else {
        for (auto& [key, stored] : extraColours_) {
            if (key == name) {
                stored = value;
                return;
            }
        }
        extraColours_.emplace_back(std::string(name), value);
    }
}

std::optional<glm::vec4> Material::getColour(std::string_view name) const {
    if (name == kBaseColour) return colour;
    if (name == kEmissionColour) return glm::vec4(emission, 1.0f);
    for (const auto& [key, stored] : extraColours_) {
        if (key == name) return stored;
    }
    return std::nullopt;
}

}  // namespace engine
