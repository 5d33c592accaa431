// Joins meshes into one: static scenery made of many simple pieces (barriers, stands, crowds,
// building blocks) drawn in a few draw calls instead of one per piece.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace engine {

// Appends `part`, moved by `placement`, to `into` and returns the index of its first vertex in
// `into`. Positions are transformed, normals turned by the inverse transpose and normalised
// (so non-uniform scales keep them at right angles to the surface), texture coordinates kept.
// A mirroring placement (negative determinant) reverses each triangle, so front faces stay
// front faces. Call `into.markChanged()` when done if the mesh was already drawn.
std::uint32_t appendMesh(Mesh& into, const Mesh& part, const glm::mat4& placement);

}  // namespace engine
