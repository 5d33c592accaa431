// A triangle mesh on the CPU side: vertices (position, normal, texture coordinates) and
// indices, three per triangle.
//
// Winding: seen from outside, a front face runs clockwise on screen, so for every triangle
// (a, b, c) cross(b - a, c - a) points out of the surface, along the vertex normals. The
// renderer culls back faces with that convention. The renderer owns the GPU copy and
// re-uploads it when `revision` changes; whoever builds the mesh owns this data.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

class Mesh {
public:
    Mesh() : serial_(nextSerial()) {}
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Call after changing vertices or indices, so the renderer uploads them again.
    void markChanged() { ++revision_; }
    std::uint64_t serial() const { return serial_; }
    std::uint64_t revision() const { return revision_; }

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> counter{1};
        return counter.fetch_add(1);
    }
    std::uint64_t serial_;
    std::uint64_t revision_ = 1;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
