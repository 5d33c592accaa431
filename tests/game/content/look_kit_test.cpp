// The look's building blocks: a palette swatch's texture coordinates land on a texel of that
// very colour (however many swatches there are); pieces go to the stretch and the side of the
// strip that hold them, on both sides of its zero; flat pieces, panels and run pieces face the
// way they say, with a panel's texture upright and unmirrored as seen from the front (banners
// must read).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/content/look_kit.h"

namespace game::look {
namespace {

glm::vec3 texel(const engine::Texture& texture, glm::vec2 uv) {
    const int x = static_cast<int>(std::floor(uv.x * static_cast<float>(texture.width())));
    const int y = static_cast<int>(std::floor(uv.y * static_cast<float>(texture.height())));
    const std::uint8_t* p = texture.pixels().data() + static_cast<std::size_t>((y * texture.width() + x) * 4);
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// The face normal of every triangle, by the clockwise-front rule of mesh.h.
glm::vec3 faceNormal(const engine::Mesh& mesh, std::size_t triangle) {
    const glm::vec3 a = mesh.vertices[mesh.indices[triangle * 3]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[triangle * 3 + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[triangle * 3 + 2]].position;
    return glm::normalize(glm::cross(b - a, c - a));
}

TEST(Palette, EverySwatchPointsAtItsOwnColour) {
    Palette palette;
    std::vector<glm::vec3> colours;
    for (int i = 0; i < 40; ++i) {  // more than one row of swatches
        colours.emplace_back(static_cast<float>(i) / 40.0f, 1.0f - static_cast<float>(i) / 40.0f, static_cast<float>(i % 7) / 7.0f);
    }
    std::vector<glm::vec2> uvs;
    for (const glm::vec3& colour : colours) uvs.push_back(palette.uv(colour));
    EXPECT_EQ(palette.size(), colours.size());
    EXPECT_EQ(palette.swatch(colours[17]), 17) << "the same colour, the same swatch";
    EXPECT_EQ(palette.size(), colours.size());
    const engine::TexturePtr texture = palette.texture();
    EXPECT_FALSE(texture->smooth) << "filtering would blend neighbouring swatches";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 found = texel(*texture, uvs[i]);
        EXPECT_NEAR(found.r, colours[i].r, 1.0f / 255.0f);
        EXPECT_NEAR(found.g, colours[i].g, 1.0f / 255.0f);
        EXPECT_NEAR(found.b, colours[i].b, 1.0f / 255.0f);
    }
}

TEST(StretchBatches, PiecesGoToTheStretchThatHoldsThem) {
    engine::World world;
    engine::GameObject& parent = world.createObject("strip");
    const Shapes shapes = Shapes::make();
    StretchBatches stretches(40.0f);
    // Two pieces either side of zero, two in one stretch on the right, one far out; and one
    // in the same stretch on the left, which gets a mesh of its own.
    for (const float along : {-1.0f, 1.0f, 39.0f, 130.0f}) stretches.at(along, 4.0f).add(*shapes.box, placed({4.0f, 0.0f, along}));
    stretches.at(20.0f, -4.0f).add(*shapes.box, placed({-4.0f, 0.0f, 20.0f}));
    stretches.emit(world, parent, "piece", std::make_shared<engine::Material>());
    ASSERT_EQ(parent.transform().childCount(), 4u);
    std::vector<std::size_t> boxes;
    for (engine::Transform* child : parent.transform().children()) {
        const auto* renderer = child->gameObject().getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        boxes.push_back(renderer->mesh->vertices.size() / shapes.box->vertices.size());
    }
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::size_t>{1, 1, 1, 2}));
}

TEST(ShapeBatch, FlatsFaceUpWithTheirTextureCornersAndSwatchesPaintWholeShapes) {
    ShapeBatch batch;
    batch.addFlat({-2.0f, 10.0f}, {3.0f, 14.0f}, 0.5f, {0.0f, 1.0f}, {1.0f, 3.0f});
    const auto flat = batch.mesh();
    ASSERT_EQ(flat->triangleCount(), 2u);
    for (std::size_t t = 0; t < 2; ++t) EXPECT_GT(faceNormal(*flat, t).y, 0.99f);
    for (const engine::Vertex& vertex : flat->vertices) {
        EXPECT_EQ(vertex.position.y, 0.5f);
        EXPECT_EQ(vertex.uv.x, vertex.position.x < 0.0f ? 0.0f : 1.0f);
        EXPECT_EQ(vertex.uv.y, vertex.position.z < 12.0f ? 1.0f : 3.0f);
    }
    const Shapes shapes = Shapes::make();
    const std::size_t first = batch.vertexCount();
    batch.add(*shapes.sphere, placed({0.0f, 2.0f, 0.0f}), {0.25f, 0.75f});
    for (std::size_t i = first; i < batch.vertexCount(); ++i) EXPECT_EQ(batch.mesh()->vertices[i].uv, glm::vec2(0.25f, 0.75f));
}

TEST(Shapes, APanelFacesMinusZWithItsTextureUprightAsSeenFromThere) {
    const Shapes shapes = Shapes::make();
    const engine::Mesh& panel = *shapes.panel;
    for (std::size_t t = 0; t < panel.triangleCount(); ++t) EXPECT_LT(faceNormal(panel, t).z, -0.99f);
    // Seen from -z looking along +z, +x is on the right: the top left corner holds the
    // texture's first texel, the bottom right its last.
    for (const engine::Vertex& vertex : panel.vertices) {
        EXPECT_EQ(vertex.uv.x, vertex.position.x < 0.0f ? 0.0f : 1.0f) << "a mirrored banner reads backwards";
        EXPECT_EQ(vertex.uv.y, vertex.position.y > 0.0f ? 0.0f : 1.0f) << "an upside-down one too";
        EXPECT_LT(vertex.normal.z, -0.99f);
    }
}

TEST(Shapes, ARunPieceShowsItsTopAndSidesOnly) {
    const Shapes shapes = Shapes::make();
    const engine::Mesh& run = *shapes.run;
    ASSERT_EQ(run.triangleCount(), 6u);
    for (const std::uint32_t index : run.indices) ASSERT_LT(index, run.vertices.size());
    for (std::size_t t = 0; t < run.triangleCount(); ++t) {
        const glm::vec3 normal = faceNormal(run, t);
        EXPECT_TRUE(normal.y > 0.99f || std::abs(normal.x) > 0.99f) << "triangle " << t;
        EXPECT_GT(glm::dot(normal, run.vertices[run.indices[t * 3]].normal), 0.99f);
    }
}

}  // namespace
}  // namespace game::look
