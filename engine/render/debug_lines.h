// Lines drawn for one frame only, for seeing what code thinks (rays, contact normals, paths).
// Anyone may add; the renderer draws them after the scene and then clears the list. The
// storage is kept between frames, so steady use allocates nothing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class DebugLines {
public:
    struct Line {
        glm::vec3 from;
        glm::vec3 to;
        glm::vec4 colour;
    };
    void add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour = glm::vec4(1.0f)) {
        lines_.push_back({from, to, colour});
    }
    const std::vector<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace engine
