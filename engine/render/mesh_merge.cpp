// Mesh appending. See mesh_merge.h.
#include "engine/render/mesh_merge.h"

namespace engine {

// Copies the part's vertices behind those already in `into`, then its triangles with their indices
// shifted by the old vertex count, which must be taken before the first vertex is added.
std::uint32_t appendMesh(Mesh& into, const Mesh& part, const glm::mat4& placement) {
    const auto first = static_cast<std::uint32_t>(into.vertices.size());
    const glm::mat3 turn(placement);
    const glm::mat3 normalTurn = glm::transpose(glm::inverse(turn));
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (const Vertex& vertex : part.vertices) {
        Vertex moved = vertex;
        moved.position = glm::vec3(placement * glm::vec4(vertex.position, 1.0f));
        const glm::vec3 normal = normalTurn * vertex.normal;
        const float length = glm::length(normal);
        // A normal that comes out with length zero cannot be normalised, so the part's own is kept
        // and no division by zero puts NaN in the mesh.
        moved.normal = length > 0.0f ? normal / length : vertex.normal;
        into.vertices.push_back(moved);
    }
    const bool mirrored = glm::determinant(turn) < 0.0f;
    into.indices.reserve(into.indices.size() + part.indices.size());
    // Leftover indices that make no whole triangle are skipped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = first + part.indices[i];
        const std::uint32_t b = first + part.indices[i + 1];
        const std::uint32_t c = first + part.indices[i + 2];
        into.indices.insert(into.indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }
    return first;
}

}  // namespace engine
