// The look's building blocks. See look_kit.h.
#include "game/content/look_kit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

namespace game::look {

namespace {
// Gathers many small coloured shapes into few meshes and materials. A Palette gives each colour a
// swatch, a ShapeBatch appends placed shapes whose vertices point at a swatch, and emit hangs the
// merged mesh on an object with the palette's material. Colours have to be asked for before the
// material is made, because its texture holds only the swatches known at that moment. The flag
// below is shared by palettes and batches, and nothing here clears it once it is set.
bool bare = false;
}  // namespace

void leaveUnseenLooksBare() { bare = true; }
bool looksBare() { return bare; }

engine::TexturePtr bareTexture() {
    // Made on the first call and handed to every later caller, so a setting changed through one
    // holder changes for all of them. The four bytes of 255 are one opaque white texel.
    static const engine::TexturePtr texel = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    return texel;
}

glm::mat4 placed(glm::vec3 at, glm::vec3 eulerDegrees, glm::vec3 scale) {
    // The matrices apply from right to left: scale, then turn, then move. With `at` (0, 1, 0), no
    // turn and scale (1, 2, 1), the point (0, 0.5, 0) goes to y = 1 and then to y = 2.
    return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(engine::Transform::fromEuler(eulerDegrees)) *
           glm::scale(glm::mat4(1.0f), scale);
}

namespace {

std::shared_ptr<engine::Mesh> uprightPanel() {
    auto panel = std::make_shared<engine::Mesh>();
    const glm::vec3 facing(0.0f, 0.0f, -1.0f);
    // Seen from -z, +x is on the right: top left, top right, bottom right, bottom left.
    panel->vertices = {{{-0.5f, 0.5f, 0.0f}, facing, {0.0f, 0.0f}},
                       {{0.5f, 0.5f, 0.0f}, facing, {1.0f, 0.0f}},
                       {{0.5f, -0.5f, 0.0f}, facing, {1.0f, 1.0f}},
                       {{-0.5f, -0.5f, 0.0f}, facing, {0.0f, 1.0f}}};
    // Clockwise as seen from the front: cross(b - a, c - a) points along -z.
    panel->indices = {0, 1, 2, 0, 2, 3};
    return panel;
}

// The box's faces are laid out +x, -x, +y, -y, +z, -z, four vertices and two triangles each
// (shapes.cpp): keep the first three.
std::shared_ptr<engine::Mesh> runPiece() {
    // Works on a copy, so that the cut does not reach the box mesh it starts from.
    auto piece = std::make_shared<engine::Mesh>(*engine::shapes::box());
    piece->vertices.resize(12);
    // Indices to the dropped vertices must go too, or they would point past the end. A triangle
    // stays within one face, so whole triangles vanish: 36 indices become 18.
    std::erase_if(piece->indices, [](std::uint32_t index) { return index >= 12; });
    return piece;
}

}  // namespace

Shapes Shapes::make() {
    namespace shapes = engine::shapes;
    // The values fill the struct's members in order, and all have the same type: a swapped pair
    // would still compile and give the wrong shape.
    return {shapes::box(), shapes::wedge(), shapes::cylinder(0.5f, 1.0f, 12), shapes::cylinder(0.5f, 1.0f, 6),
            shapes::sphere(0.5f, 14, 9), shapes::sphere(0.5f, 6, 4), shapes::capsule(0.5f, 2.0f, 10, 6),
            uprightPanel(), runPiece()};
}

int Palette::swatch(const glm::vec3& colour) {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        // The small tolerance on each channel lets a colour that was computed twice with slightly
        // different rounding share one swatch.
        if (glm::all(glm::lessThan(glm::abs(colours_[i] - colour), glm::vec3(1e-4f)))) return static_cast<int>(i);
    }
    // Holds the list at 256 entries, which texture() relies on when it writes one texel per entry.
    // A new colour beyond that is drawn in the colour of swatch 255.
    if (colours_.size() >= static_cast<std::size_t>(kSide * kSide)) return kSide * kSide - 1;  // full: the last one
    colours_.push_back(colour);
    return static_cast<int>(colours_.size() - 1);
}

glm::vec2 Palette::uv(int swatch) const {
    // The half aims at the middle of the texel, away from its neighbours. Swatch 17 is column 1,
    // row 1, so both coordinates are 1.5 / 16 = 0.09375.
    return {(static_cast<float>(swatch % kSide) + 0.5f) / kSide, (static_cast<float>(swatch / kSide) + 0.5f) / kSide};
}

engine::TexturePtr Palette::texture() const {
    if (bare) return bareTexture();
    // Texels without a swatch stay white, and so does a swatch added after this texture was made.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide * kSide * 4), 255);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        for (int channel = 0; channel < 3; ++channel) {
            // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
            pixels[i * 4 + static_cast<std::size_t>(channel)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(colours_[i][channel], 0.0f, 1.0f) * 255.0f));
        }
    }
    auto made = std::make_shared<engine::Texture>(kSide, kSide, std::move(pixels));
    made->smooth = false;
    made->repeats = false;
    return made;
}

engine::MaterialPtr Palette::material(bool lit) const {
    auto made = std::make_shared<engine::Material>();
    // Each call paints a new texture, so fetch the material once, after the last colour, and share
    // it.
    made->texture = texture();
    made->lit = lit;
    return made;
}

void ShapeBatch::add(const engine::Mesh& shape, const glm::mat4& placement) {
    if (bare) {
        unmerged_ += shape.vertices.size();
        return;
    }
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    engine::appendMesh(*mesh_, shape, placement);
}

void ShapeBatch::add(const engine::Mesh& shape, const glm::mat4& placement, glm::vec2 swatch) {
    if (bare) {
        unmerged_ += shape.vertices.size();
        return;
    }
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    const std::uint32_t first = engine::appendMesh(*mesh_, shape, placement);
    // Overwrites the shape's own coordinates from its first new vertex on; shapes merged earlier
    // keep theirs.
    for (std::size_t i = first; i < mesh_->vertices.size(); ++i) mesh_->vertices[i].uv = swatch;
}

void ShapeBatch::addFlat(glm::vec2 low, glm::vec2 high, float y, glm::vec2 uvLow, glm::vec2 uvHigh) {
    if (bare) {
        // The number of vertices the full path below would push, so vertexCount() agrees in both
        // modes.
        unmerged_ += 4;
        return;
    }
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    const auto first = static_cast<std::uint32_t>(mesh_->vertices.size());
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    mesh_->vertices.push_back({{low.x, y, low.y}, up, uvLow});
    mesh_->vertices.push_back({{high.x, y, low.y}, up, {uvHigh.x, uvLow.y}});
    mesh_->vertices.push_back({{high.x, y, high.y}, up, uvHigh});
    mesh_->vertices.push_back({{low.x, y, high.y}, up, {uvLow.x, uvHigh.y}});
    // Clockwise seen from above: cross(b - a, c - a) points up.
    mesh_->indices.insert(mesh_->indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

void ShapeBatch::scaleUv(std::size_t firstVertex, glm::vec2 scale, glm::vec2 offset) {
    if (!mesh_ || bare) return;
    for (std::size_t i = firstVertex; i < mesh_->vertices.size(); ++i) {
        // Scale comes before offset: 0.5 with scale 4 and offset 0.25 gives 2.25. Take
        // vertexCount() before adding shapes to get their `firstVertex`.
        mesh_->vertices[i].uv = mesh_->vertices[i].uv * scale + offset;
    }
}

std::shared_ptr<engine::Mesh> ShapeBatch::mesh() {
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    return mesh_;
}

engine::GameObject* ShapeBatch::emit(engine::World& world, engine::GameObject& parent, const std::string& name,
                                     const engine::MaterialPtr& material) {
    // A bare batch that was added to passes this test through its count, so its object and
    // renderer are still created, though no shape was merged.
    if (empty()) return nullptr;
    engine::GameObject& object = world.createObject(name, &parent);
    object.addComponent<engine::MeshRenderer>(mesh_, material);
    return &object;
}

ShapeBatch& StretchBatches::at(float along, float across) {
    const int stretch = static_cast<int>(std::floor(along / length_));
    // Packs stretch and side into one key, left even and right odd. With stretches of 50 m, 120 m
    // along on the right is stretch 2, key 5; -10 m is stretch -1, key -2 on the left and -1 on
    // the right.
    return stretches_[stretch * 2 + (across < 0.0f ? 0 : 1)];
}

void StretchBatches::emit(engine::World& world, engine::GameObject& parent, const std::string& name,
                          const engine::MaterialPtr& material) {
    for (auto& [key, batch] : stretches_) {
        // Undoes the packing. Plain division rounds toward zero and would turn key -1 into stretch
        // 0; this form gives -1 for both -1 and -2, and -2 for -3.
        const int stretch = key >= 0 ? key / 2 : -((-key + 1) / 2);
        batch.emit(world, parent, name + std::to_string(stretch) + ((key & 1) != 0 ? "R" : "L"), material);
    }
}

engine::MaterialPtr colourMaterial(const glm::vec3& colour, bool lit, const glm::vec3& emission) {
    auto made = std::make_shared<engine::Material>(glm::vec4(colour, 1.0f));
    made->lit = lit;
    made->emission = emission;
    return made;
}

void addMoon(engine::World& world, engine::GameObject& parent, const Shapes& shapes, const glm::vec3& position) {
    engine::GameObject& moon = world.createObject("moon", &parent);
    moon.transform().setLocalPosition(position);
    // The sphere has diameter 1, so the moon is 34 units across before any scale of the parent.
    moon.transform().setLocalScale(glm::vec3(34.0f));
    auto pale = colourMaterial({0.92f, 0.9f, 0.8f}, false);
    pale->affectedByFog = false;
    moon.addComponent<engine::MeshRenderer>(shapes.sphere, pale);
    engine::GameObject& light = world.createObject("moonLight", &parent);
    // A directional light is set by its angles alone, so moving the moon does not turn its light;
    // change both to keep them matched.
    light.transform().setLocalEulerAngles({40.0f, 150.0f, 0.0f});
    auto& shine = light.addComponent<engine::Light>(engine::Light::Type::Directional);
    shine.colour = {0.4f, 0.48f, 0.75f};
    shine.intensity = 0.35f;
}

}  // namespace game::look
