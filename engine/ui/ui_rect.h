// A rectangle in window pixels (y down), as the UI lays out, draws and hit-tests.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    // Half-open on the far edges, so two rects that touch never both contain a point.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

}  // namespace engine
