// The building blocks of the race scenes' and motorcycles' looks. A palette is a small texture
// of colour swatches: pieces of many colours that share it share one material, so a shape
// batch (placed shapes merged into one mesh) draws all of them in one draw call. Stretch
// batches cut a long strip's scenery into pieces along it, so view culling and the renderer's
// per-mesh light lists still work. Meshes are built once, when a scene or template is built.
//
// Where nothing will draw (a headless run) the looks are built bare: every object, component
// and material as ever, so the game and its logs run the same, but the batches keep count of
// their vertices instead of merging them and the painted textures are one texel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::look {

// From now on every look built is bare (see above). Call before building anything that keeps
// a look: a headless run, which has no renderer to draw one.
void leaveUnseenLooksBare();
bool looksBare();
// The one-texel white texture that stands for every painted texture of a bare look.
engine::TexturePtr bareTexture();

// A placement: moved to `at`, turned by Euler angles (degrees, the engine's order), scaled.
glm::mat4 placed(glm::vec3 at, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

// Unit shapes to place and scale: each built once per kit.
struct Shapes {
    std::shared_ptr<engine::Mesh> box;       // 1 m cube
    std::shared_ptr<engine::Mesh> wedge;     // 1 m, rising toward +z
    std::shared_ptr<engine::Mesh> cylinder;  // diameter 1, height 1, along y; 12 sides
    std::shared_ptr<engine::Mesh> pole;      // the same with 6 sides, for thin far things
    std::shared_ptr<engine::Mesh> sphere;    // diameter 1
    std::shared_ptr<engine::Mesh> ball;      // diameter 1, coarse: heads in a crowd
    std::shared_ptr<engine::Mesh> capsule;   // diameter 1, length 2, along y
    // A flat panel, 1 m square, facing -z (toward someone looking along +z), texture upright
    // as seen from there: u left to right, v top to bottom (rows from the top, see texture.h).
    std::shared_ptr<engine::Mesh> panel;
    // A 1 m box with only its top and its ±x sides: a piece of a long run (barriers), whose
    // ends and bottom never show.
    std::shared_ptr<engine::Mesh> run;
    static Shapes make();
};

class Palette {
public:
    static constexpr int kSide = 16;  // swatches a row; kSide² at most

    // The swatch of a colour: the same colour always gives the same one.
    int swatch(const glm::vec3& colour);
    glm::vec2 uv(int swatch) const;
    glm::vec2 uv(const glm::vec3& colour) { return uv(swatch(colour)); }
    // A texture of the swatches so far (nearest filtering, so swatches never bleed).
    engine::TexturePtr texture() const;
    engine::MaterialPtr material(bool lit = true) const;
    std::size_t size() const { return colours_.size(); }

private:
    std::vector<glm::vec3> colours_;
};

class ShapeBatch {
public:
    // Keeps the shape's own texture coordinates.
    void add(const engine::Mesh& shape, const glm::mat4& placement);
    // Puts every vertex of the shape on one palette swatch.
    void add(const engine::Mesh& shape, const glm::mat4& placement, glm::vec2 swatch);
    // A flat rectangle facing up at height `y` over x in [low.x, high.x], z in [low.y, high.y];
    // texture coordinates run from `uvLow` at the low corner to `uvHigh` at the high one.
    void addFlat(glm::vec2 low, glm::vec2 high, float y, glm::vec2 uvLow, glm::vec2 uvHigh);
    // Scales the texture coordinates of everything added since `firstVertex`.
    void scaleUv(std::size_t firstVertex, glm::vec2 scale, glm::vec2 offset = glm::vec2(0.0f));
    // Counts the vertices a bare look leaves out too, so "is anything here" reads the same.
    std::size_t vertexCount() const { return unmerged_ + (mesh_ ? mesh_->vertices.size() : 0); }
    bool empty() const { return vertexCount() == 0; }
    std::shared_ptr<engine::Mesh> mesh();  // the merged mesh (empty until something is added; always, bare)
    // An object under `parent` drawing the batch with `material`, or nullptr when empty.
    engine::GameObject* emit(engine::World& world, engine::GameObject& parent, const std::string& name,
                             const engine::MaterialPtr& material);

private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::size_t unmerged_ = 0;  // vertices added to a bare look, counted and left out
};

// Batches cut along a strip: a piece goes to the stretch that holds `along` (metres), on the
// side of the strip that `across` is on (the middle counts as the right), so that each mesh's
// bounds sit where its pieces are: the renderer sorts by them, near to far, and a mesh that
// covered both sides would be drawn before what stands in front of it.
class StretchBatches {
public:
    explicit StretchBatches(float stretchLength) : length_(stretchLength) {}
    ShapeBatch& at(float along, float across = 0.0f);
    // One object per non-empty stretch, named `name` plus the stretch number.
    void emit(engine::World& world, engine::GameObject& parent, const std::string& name,
              const engine::MaterialPtr& material);

private:
    float length_;
    std::map<int, ShapeBatch> stretches_;
};

// A material of one colour; `lit` false shows it as is (lamps, signs: they light themselves).
engine::MaterialPtr colourMaterial(const glm::vec3& colour, bool lit = true, const glm::vec3& emission = glm::vec3(0.0f));

// The night's moon at `position` (local to `parent`; unfogged) and its light: the renderer's
// sun, faint and blue, so lit shapes keep their form.
void addMoon(engine::World& world, engine::GameObject& parent, const Shapes& shapes, const glm::vec3& position);

}  // namespace game::look
