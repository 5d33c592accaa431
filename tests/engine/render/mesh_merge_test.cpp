// Appending meshes: the copy lands where its placement puts it, after what the mesh already
// held; normals stay unit and agree with the triangles' winding under any placement,
// mirroring and non-uniform scales included (a mirrored copy must not turn inside out).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>

#include "engine/render/mesh_merge.h"
#include "engine/render/shapes.h"

namespace {

using engine::Mesh;

struct Placement {
    std::string name;
    glm::mat4 matrix;
};
void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }

class AppendMesh : public ::testing::TestWithParam<Placement> {};

TEST_P(AppendMesh, TheCopyIsPlacedWoundAndLitLikeTheOriginal) {
    const glm::mat4& placement = GetParam().matrix;
    const auto wedge = engine::shapes::wedge({1.0f, 0.5f, 2.0f});  // not symmetric front to back
    Mesh merged;
    EXPECT_EQ(engine::appendMesh(merged, *engine::shapes::box(), glm::mat4(1.0f)), 0u);
    const std::size_t boxVertices = merged.vertices.size(), boxIndices = merged.indices.size();
    const std::uint32_t first = engine::appendMesh(merged, *wedge, placement);

    EXPECT_EQ(first, boxVertices);
    ASSERT_EQ(merged.vertices.size(), boxVertices + wedge->vertices.size());
    ASSERT_EQ(merged.indices.size(), boxIndices + wedge->indices.size());
    for (std::size_t i = 0; i < wedge->vertices.size(); ++i) {
        const engine::Vertex& original = wedge->vertices[i];
        const engine::Vertex& copy = merged.vertices[first + i];
        const glm::vec3 expected(placement * glm::vec4(original.position, 1.0f));
        EXPECT_NEAR(glm::length(copy.position - expected), 0.0f, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(glm::length(copy.normal), 1.0f, 1e-5f);
        EXPECT_EQ(copy.uv, original.uv);
    }
    // Every triangle of the copy uses the copy's vertices, and its face normal (clockwise
    // front, see mesh.h) agrees with its vertex normals.
    for (std::size_t i = boxIndices; i < merged.indices.size(); i += 3) {
        const std::uint32_t a = merged.indices[i], b = merged.indices[i + 1], c = merged.indices[i + 2];
        for (std::uint32_t index : {a, b, c}) {
            EXPECT_GE(index, first);
            EXPECT_LT(index, merged.vertices.size());
        }
        const engine::Vertex& va = merged.vertices[a];
        const engine::Vertex& vb = merged.vertices[b];
        const engine::Vertex& vc = merged.vertices[c];
        const glm::vec3 face = glm::normalize(glm::cross(vb.position - va.position, vc.position - va.position));
        EXPECT_GT(glm::dot(face, va.normal), 0.99f) << "triangle " << (i - boxIndices) / 3;
    }
}

glm::mat4 turned(float degrees, glm::vec3 axis) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis); }

INSTANTIATE_TEST_SUITE_P(
    Placements, AppendMesh,
    ::testing::Values(Placement{"identity", glm::mat4(1.0f)},
                      Placement{"moved", glm::translate(glm::mat4(1.0f), {3.0f, -2.0f, 40.0f})},
                      Placement{"turned", turned(37.0f, glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)))},
                      // Stretched: normals of the slope must follow the inverse transpose.
                      Placement{"stretched", glm::scale(glm::mat4(1.0f), {4.0f, 0.25f, 1.5f})},
                      Placement{"mirrored", glm::scale(turned(20.0f, {0, 1, 0}), {-1.0f, 1.0f, 1.0f})},
                      Placement{"mirrored twice", glm::scale(glm::mat4(1.0f), {-1.0f, -2.0f, 1.0f})}),
    [](const ::testing::TestParamInfo<Placement>& param) {
        std::string name = param.param.name;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

}  // namespace
