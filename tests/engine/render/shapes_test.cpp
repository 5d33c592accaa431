// The shape generators: vertex and triangle counts, unit normals, the clockwise-front winding
// (every face normal agrees with its vertex normals), closed shapes' normals pointing out of
// their centre, sizes, and the road ribbon along its curve.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/render/shapes.h"

namespace {

using engine::Mesh;
namespace shapes = engine::shapes;

struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    std::size_t vertices;
    std::size_t triangles;
    bool closed;             // a solid: faces point away from its inside
    glm::vec3 extent;        // half size of the bounding box
};
void PrintTo(const ShapeCase& shape, std::ostream* out) { *out << shape.name; }

class ShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTable, CountsNormalsWindingAndSize) {
    const ShapeCase& shape = GetParam();
    const auto mesh = shape.build();
    EXPECT_EQ(mesh->vertices.size(), shape.vertices);
    EXPECT_EQ(mesh->triangleCount(), shape.triangles);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    glm::vec3 low(1e9f), high(-1e9f), inside(0.0f);
    for (const engine::Vertex& vertex : mesh->vertices) {
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        inside += vertex.position / static_cast<float>(mesh->vertices.size());
    }
    EXPECT_NEAR(high.x, shape.extent.x, 1e-4f);
    EXPECT_NEAR(high.y, shape.extent.y, 1e-4f);
    EXPECT_NEAR(high.z, shape.extent.z, 1e-4f);
    EXPECT_NEAR(low.x, -shape.extent.x, 1e-4f);
    EXPECT_NEAR(low.y, -shape.extent.y, 1e-4f);
    EXPECT_NEAR(low.z, -shape.extent.z, 1e-4f);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const engine::Vertex& a = mesh->vertices.at(mesh->indices[t]);
        const engine::Vertex& b = mesh->vertices.at(mesh->indices[t + 1]);
        const engine::Vertex& c = mesh->vertices.at(mesh->indices[t + 2]);
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        EXPECT_GT(glm::dot(glm::normalize(face), a.normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
        if (shape.closed) {
            const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(face, centre - inside), 0.0f) << "triangle " << t / 3 << " of a solid faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTable,
    ::testing::Values(
        // 6 faces of 4 corners, 2 triangles each.
        ShapeCase{"box", [] { return shapes::box({2.0f, 1.0f, 4.0f}); }, 24, 12, true, {1.0f, 0.5f, 2.0f}},
        // bottom, back and slope of 4 corners; two triangular sides.
        ShapeCase{"wedge", [] { return shapes::wedge({1.0f, 1.0f, 2.0f}); }, 18, 8, true, {0.5f, 0.5f, 1.0f}},
        // a side of 2 × 13 vertices and two discs of 1 + 13; 12 × 2 side triangles, 12 per disc.
        ShapeCase{"cylinder", [] { return shapes::cylinder(0.5f, 2.0f, 12); }, 26 + 28, 48, true, {0.5f, 1.0f, 0.5f}},
        // 9 rings of 17; the two pole rows lose one triangle a quad.
        ShapeCase{"sphere", [] { return shapes::sphere(1.0f, 16, 8); }, 9 * 17, 8 * 16 * 2 - 2 * 16, true, {1.0f, 1.0f, 1.0f}},
        // a sphere split at the equator: 10 rings; the extra row is the straight middle.
        ShapeCase{"capsule", [] { return shapes::capsule(0.5f, 3.0f, 16, 8); }, 10 * 17, 9 * 16 * 2 - 2 * 16, true,
                  {0.5f, 1.5f, 0.5f}},
        ShapeCase{"plane", [] { return shapes::plane(4.0f, 6.0f, 2, 3); }, 3 * 4, 2 * 3 * 2, false, {2.0f, 0.0f, 3.0f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& caseInfo) { return caseInfo.param.name; });

TEST(Shapes, CapsuleShorterThanItsWidthIsASphere) {
    const auto mesh = shapes::capsule(0.5f, 0.2f, 16, 8);
    for (const engine::Vertex& vertex : mesh->vertices) EXPECT_NEAR(glm::length(vertex.position), 0.5f, 1e-4f);
}

TEST(Shapes, WedgeSlopeRisesTowardsPlusZ) {
    const auto mesh = shapes::wedge({1.0f, 1.0f, 1.0f});
    bool foundSlope = false;
    for (const engine::Vertex& vertex : mesh->vertices) {
        if (vertex.normal.y > 0.1f) {
            foundSlope = true;
            EXPECT_LT(vertex.normal.z, 0.0f) << "the slope faces the low front edge";
            EXPECT_NEAR(vertex.normal.y, std::sqrt(0.5f), 1e-4f);
        }
    }
    EXPECT_TRUE(foundSlope);
}

TEST(RoadRibbon, FollowsTheCurveAtItsWidthFacingUp) {
    // A quarter turn to the right: from heading +z to heading +x.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}};
    const auto mesh = shapes::roadRibbon(line, 6.0f, 5.0f);
    ASSERT_EQ(mesh->vertices.size(), line.size() * 2);
    EXPECT_EQ(mesh->triangleCount(), (line.size() - 1) * 2);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const glm::vec3 left = mesh->vertices[2 * i].position, right = mesh->vertices[2 * i + 1].position;
        EXPECT_NEAR(glm::length(right - left), 6.0f, 1e-4f);
        EXPECT_NEAR(glm::length((left + right) * 0.5f - line[i]), 0.0f, 1e-4f);
        EXPECT_EQ(mesh->vertices[2 * i].normal, glm::vec3(0, 1, 0));
    }
    // Heading +z at the start, the right edge is on +x (left-handed: right of forward).
    EXPECT_GT(mesh->vertices[1].position.x, mesh->vertices[0].position.x);
    // Heading +x at the end, the right edge is on -z.
    EXPECT_LT(mesh->vertices[7].position.z, mesh->vertices[6].position.z);
    // v counts metres along the line over 5 m a repeat: the first span is 10 m.
    EXPECT_NEAR(mesh->vertices[2].uv.y, 2.0f, 1e-4f);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const glm::vec3 a = mesh->vertices[mesh->indices[t]].position;
        const glm::vec3 b = mesh->vertices[mesh->indices[t + 1]].position;
        const glm::vec3 c = mesh->vertices[mesh->indices[t + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "road triangle " << t / 3 << " faces down";
    }
}

TEST(RoadRibbon, TooFewPointsGiveAnEmptyMesh) {
    EXPECT_TRUE(shapes::roadRibbon({}, 5.0f)->vertices.empty());
    EXPECT_TRUE(shapes::roadRibbon({{1, 2, 3}}, 5.0f)->indices.empty());
}

TEST(CatmullRom, PassesThroughEveryControlPoint) {
    const std::vector<glm::vec3> controls = {{0, 0, 0}, {3, 0, 10}, {-2, 1, 20}, {5, 0, 35}};
    const auto points = shapes::catmullRom(controls, 4);
    ASSERT_EQ(points.size(), 3u * 4u + 1u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_NEAR(glm::length(points[i * 4] - controls[i]), 0.0f, 1e-4f) << "control point " << i;
    }
}

}  // namespace
