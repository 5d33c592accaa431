// The start's light tree. See light_tree.h.
#include "game/content/light_tree.h"

#include <array>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/content/lamp_glow.h"
#include "game/content/look_kit.h"
#include "game/content/strip_look.h"

namespace game::look {

namespace {

constexpr glm::vec3 kLampDark{0.07f, 0.08f, 0.07f};
constexpr float kTreeAlong = 1.6f;        // just past the start line, in the riders' view
constexpr float kBesideOnlyLane = 2.33f;  // a strip of one lane: this far to the rider's right
constexpr float kLampRadius = 0.17f;
constexpr float kLowestLamp = 1.35f;      // lamp 3's centre above the road
constexpr float kLampStep = 0.45f;        // lamp to lamp, upward

// Across the strip: halfway to the rival's lane, or beside the only one.
float treeAcross(const StripLayout& layout) {
    if (layout.laneMiddles.size() >= 2) return 0.5f * (layout.laneMiddles[0] + layout.laneMiddles[1]);
    return (layout.laneMiddles.empty() ? 0.0f : layout.laneMiddles[0]) + kBesideOnlyLane;
}

// The post, its foot and the black board behind the lamps, in one mesh.
void addFrame(engine::World& world, engine::GameObject& rig) {
    const Shapes shapes = Shapes::make();
    Palette palette;
    const glm::vec3 steel{0.32f, 0.33f, 0.36f}, black{0.03f, 0.03f, 0.035f}, stripe{0.95f, 0.75f, 0.1f};
    const float top = kLowestLamp + 2.0f * kLampStep + 0.35f;
    const float board = 3.0f * kLampStep + 0.15f;
    ShapeBatch frame;
    frame.add(*shapes.box, placed({0.0f, 0.04f, 0.0f}, glm::vec3(0.0f), {0.7f, 0.08f, 0.7f}), palette.uv(steel));
    frame.add(*shapes.cylinder, placed({0.0f, top * 0.5f, 0.12f}, glm::vec3(0.0f), {0.12f, top, 0.12f}),
              palette.uv(steel));
    frame.add(*shapes.box, placed({0.0f, top - board * 0.5f, 0.0f}, glm::vec3(0.0f), {0.62f, board, 0.16f}),
              palette.uv(black));
    // A yellow edge round the board, so the dark tree reads against the night.
    for (const float side : {-1.0f, 1.0f}) {
        frame.add(*shapes.box, placed({0.33f * side, top - board * 0.5f, -0.02f}, glm::vec3(0.0f), {0.04f, board, 0.16f}),
                  palette.uv(stripe));
    }
    for (const float y : {top, top - board}) {
        frame.add(*shapes.box, placed({0.0f, y, -0.02f}, glm::vec3(0.0f), {0.7f, 0.04f, 0.16f}), palette.uv(stripe));
    }
    frame.emit(world, rig, "lightTree", palette.material(true));
}

void addLamp(engine::World& world, engine::Transform& lamp, int fromTop, const std::shared_ptr<engine::Mesh>& bulb) {
    lamp.setLocalPosition({0.0f, kLowestLamp + kLampStep * static_cast<float>(2 - fromTop), -0.1f});
    // Unlit: the lamp shows its colour at full strength, dark or green, as a lamp does.
    auto& shown = lamp.gameObject().addComponent<engine::MeshRenderer>(bulb, colourMaterial(kLampDark, false));
    engine::GameObject& glow = world.createObject("lampGlow", &lamp.gameObject());
    glow.transform().setLocalPosition({0.0f, 0.0f, -0.25f});
    auto& light = glow.addComponent<engine::Light>(engine::Light::Type::Point);
    light.colour = kLampDark;
    light.range = 3.0f;
    light.glowSize = 0.9f;
    auto& follow = glow.addComponent<SignalLampGlow>();
    follow.lamp = engine::Handle<engine::MeshRenderer>(&shown);
    follow.light = engine::Handle<engine::Light>(&light);
    follow.intensity = light.intensity = 1.2f;
}

}  // namespace

void addLightTree(engine::World& world, engine::GameObject& rig, const StripLayout& layout,
                  const engine::GameObject& strip) {
    rig.transform().setPosition(strip.transform().transformPoint({treeAcross(layout), 0.0f, kTreeAlong}));
    rig.transform().setRotation(strip.transform().rotation());
    addFrame(world, rig);
    const auto bulb = engine::shapes::sphere(kLampRadius, 16, 10);
    const std::array<const char*, 3> names = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        if (engine::Transform* lamp = rig.transform().find(names[static_cast<std::size_t>(i)])) {
            addLamp(world, *lamp, i, bulb);
        }
    }
}

}  // namespace game::look
