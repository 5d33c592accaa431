// The motorcycles' look. See bike_look.h.
//
// Places are in the visible body's frame: +z forward, +y up, the origin about 0.53 m over the
// road, the wheels' middles at about y = -0.23 (on their axles) and z = ±0.65, radius 0.3;
// the seat's top at y = 0.58 under the rider's hips, the foot pegs at y = 0.15, z = 0.2, the
// grips at y = 0.92, z = 0.5, the tail light at (0, 0.55, -0.72), the exhaust flames at
// (±0.12, 0.3, -0.75). The rider's limbs carry their own frames (bike_parts.cpp).
//
// Every lit piece of one motorcycle shares one palette material, so a motorcycle costs a
// draw call per moving piece: the body, each wheel, the handlebar, each of the eleven limbs,
// the head lamp and the brake-light lens.
#include "game/content/bike_look.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/lamp_glow.h"
#include "game/content/look_kit.h"
#include "game/content/wheel_on_axle.h"
#include "game/race/race_bike.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

using look::placed;

constexpr float kWheelHeight = -0.23f;  // the wheels' middles when they stand on the road

namespace tone {
constexpr glm::vec3 black{0.035f, 0.035f, 0.04f};
constexpr glm::vec3 rubber{0.025f, 0.025f, 0.025f};
constexpr glm::vec3 dark{0.12f, 0.12f, 0.13f};
constexpr glm::vec3 engine{0.38f, 0.38f, 0.4f};
constexpr glm::vec3 chrome{0.75f, 0.76f, 0.8f};
constexpr glm::vec3 seat{0.06f, 0.05f, 0.05f};
constexpr glm::vec3 glass{0.1f, 0.12f, 0.16f};
constexpr glm::vec3 visor{0.04f, 0.05f, 0.08f};
constexpr glm::vec3 boots{0.05f, 0.045f, 0.04f};
constexpr glm::vec3 tailLens{0.3f, 0.02f, 0.02f};
}  // namespace tone

constexpr float kSkinLift = 0.004f;  // the skin layer stands this far off the paint
constexpr float kSkinTile = 2.0f;    // metres one skin tile covers: the longest body, nose to tail

// One motorcycle's pieces: the shapes, the palette and the material they share.
struct Kit {
    explicit Kit(engine::World& w) : world(w) {}
    engine::World& world;
    look::Shapes shapes = look::Shapes::make();
    look::Palette palette;
    engine::MaterialPtr material = std::make_shared<engine::Material>();
    // The painted panels again, a hair larger: the layer a body skin is drawn on.
    look::ShapeBatch skin;
    glm::vec3 paint{-1.0f};

    void box(look::ShapeBatch& batch, glm::vec3 at, glm::vec3 size, glm::vec3 colour, glm::vec3 euler = glm::vec3(0.0f)) {
        batch.add(*shapes.box, placed(at, euler, size), palette.uv(colour));
        if (colour == paint) skin.add(*shapes.box, placed(at, euler, size + glm::vec3(2.0f * kSkinLift)));
    }
    void wedge(look::ShapeBatch& batch, glm::vec3 at, glm::vec3 size, glm::vec3 colour, glm::vec3 euler = glm::vec3(0.0f)) {
        batch.add(*shapes.wedge, placed(at, euler, size), palette.uv(colour));
        if (colour == paint) skin.add(*shapes.wedge, placed(at, euler, size + glm::vec3(2.0f * kSkinLift)));
    }
    void ball(look::ShapeBatch& batch, glm::vec3 at, glm::vec3 size, glm::vec3 colour) {
        batch.add(*shapes.sphere, placed(at, glm::vec3(0.0f), size), palette.uv(colour));
        if (colour == paint) skin.add(*shapes.sphere, placed(at, glm::vec3(0.0f), size + glm::vec3(2.0f * kSkinLift)));
    }
    // A round bar from one point to another.
    void tube(look::ShapeBatch& batch, glm::vec3 from, glm::vec3 to, float radius, glm::vec3 colour, bool rounded = false) {
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        if (length < 1e-4f) return;
        const glm::mat4 turn = glm::mat4_cast(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), along / length));
        const glm::mat4 middle = placed((from + to) * 0.5f) * turn;
        if (rounded) {
            // The capsule is 2 long and 1 thick: its caps end at the two points.
            batch.add(*shapes.capsule, middle * placed({}, {}, {2.0f * radius, length * 0.5f, 2.0f * radius}), palette.uv(colour));
        } else {
            batch.add(*shapes.cylinder, middle * placed({}, {}, {2.0f * radius, length, 2.0f * radius}), palette.uv(colour));
        }
    }
    // A disc about the x axis (wheels, lamps facing sideways) or the z axis (lamps facing forward).
    void discX(look::ShapeBatch& batch, glm::vec3 at, float radius, float width, glm::vec3 colour) {
        batch.add(*shapes.cylinder, placed(at, {0.0f, 0.0f, 90.0f}, {2.0f * radius, width, 2.0f * radius}), palette.uv(colour));
    }
    void discZ(look::ShapeBatch& batch, glm::vec3 at, float radius, float depth, glm::vec3 colour) {
        batch.add(*shapes.cylinder, placed(at, {90.0f, 0.0f, 0.0f}, {2.0f * radius, depth, 2.0f * radius}), palette.uv(colour));
    }
    void emit(look::ShapeBatch& batch, engine::GameObject& on) {
        if (!batch.empty()) on.addComponent<engine::MeshRenderer>(batch.mesh(), material);
    }
};

// The pipes: from the engine low along the bike, then a muffler swept up under the tail to
// end at the boost flames.
void addExhausts(Kit& kit, look::ShapeBatch& body, float from) {
    for (const float side : {-1.0f, 1.0f}) {
        const float radius = side > 0.0f ? 0.055f : 0.045f;
        const glm::vec3 tip(0.12f * side, 0.3f, -0.74f), bend(0.16f * side, -0.12f, -0.3f);
        if (from > bend.z + 0.05f) kit.tube(body, {0.1f * side, -0.1f, from}, bend, 0.025f, tone::chrome);
        kit.tube(body, bend, tip + glm::vec3(0.0f, -0.02f, 0.1f), radius, tone::chrome, true);
        kit.discZ(body, tip + glm::vec3(0.0f, 0.0f, 0.02f), radius * 0.72f, 0.03f, tone::black);
    }
}

void addScooter(Kit& kit, look::ShapeBatch& body, const BikeLookColours& c, bool sporty) {
    const float apronRake = sporty ? -18.0f : -10.0f;
    kit.box(body, {0.0f, 0.08f, 0.14f}, {0.36f, 0.06f, 0.52f}, tone::dark);                       // the floorboard
    kit.box(body, {0.0f, 0.04f, 0.14f}, {0.3f, 0.1f, 0.5f}, c.paint);                             // under it
    // The leg shield, its inner face dark, and the nose in front of it down to the fender.
    kit.box(body, {0.0f, 0.42f, 0.47f}, {0.46f, 0.7f, 0.14f}, c.paint, {apronRake, 0.0f, 0.0f});
    kit.box(body, {0.0f, 0.44f, 0.4f}, {0.32f, 0.52f, 0.02f}, tone::dark, {apronRake, 0.0f, 0.0f});
    kit.wedge(body, {0.0f, 0.32f, 0.6f}, {0.3f, 0.5f, 0.16f}, c.paint, {0.0f, 180.0f, 0.0f});
    kit.box(body, {0.0f, 0.6f, 0.58f}, {0.2f, 0.05f, 0.06f}, c.accent, {apronRake, 0.0f, 0.0f});  // a badge
    kit.box(body, {0.0f, 0.1f, 0.46f}, {0.3f, 0.2f, 0.2f}, c.paint);                              // over the front wheel
    kit.box(body, {0.0f, 0.1f, 0.64f}, {0.15f, 0.05f, 0.28f}, c.paint, {-8.0f, 0.0f, 0.0f});      // the front fender
    // The body under the seat, with a stripe, and its tail.
    kit.box(body, {0.0f, 0.3f, -0.38f}, {0.34f, 0.42f, 0.7f}, c.paint);
    kit.box(body, {0.0f, 0.24f, -0.36f}, {0.352f, 0.06f, 0.62f}, c.accent);
    kit.wedge(body, {0.0f, 0.44f, -0.78f}, {0.28f, 0.18f, 0.22f}, c.paint, {0.0f, 180.0f, 0.0f});
    if (sporty) {
        kit.wedge(body, {0.0f, 0.62f, 0.46f}, {0.34f, 0.16f, 0.18f}, c.accent, {0.0f, 180.0f, 0.0f});  // a nose over the shield
        kit.box(body, {0.0f, 0.05f, -0.1f}, {0.352f, 0.04f, 0.3f}, c.accent);
    }
    kit.box(body, {0.0f, 0.535f, -0.32f}, {0.3f, 0.09f, 0.64f}, tone::seat);                      // the seat
    // The engine and belt case on the left, the swinging arm of a scooter.
    kit.box(body, {-0.13f, -0.17f, -0.4f}, {0.1f, 0.18f, 0.5f}, tone::engine);
    kit.box(body, {-0.03f, -0.06f, -0.15f}, {0.22f, 0.2f, 0.26f}, tone::engine);
    // The front fork: two legs from the wheel's middle up into the shield.
    for (const float side : {-1.0f, 1.0f}) kit.tube(body, {0.08f * side, kWheelHeight, 0.65f}, {0.07f * side, 0.3f, 0.5f}, 0.022f, tone::dark);
    // A single shock at the back.
    kit.tube(body, {0.12f, kWheelHeight + 0.05f, -0.6f}, {0.12f, 0.2f, -0.5f}, 0.025f, c.accent);
    addExhausts(kit, body, -0.25f);
}

void addNaked(Kit& kit, look::ShapeBatch& body, const BikeLookColours& c) {
    // The tank between the knees, with a stripe; side covers under the seat.
    kit.ball(body, {0.0f, 0.53f, 0.24f}, {0.26f, 0.22f, 0.48f}, c.paint);
    kit.box(body, {0.0f, 0.58f, 0.24f}, {0.262f, 0.03f, 0.36f}, c.accent);
    kit.box(body, {0.0f, 0.36f, -0.12f}, {0.28f, 0.2f, 0.26f}, c.paint);
    kit.box(body, {0.0f, 0.535f, -0.32f}, {0.26f, 0.09f, 0.58f}, tone::seat);
    kit.box(body, {0.0f, 0.44f, -0.62f}, {0.22f, 0.1f, 0.32f}, c.paint, {12.0f, 0.0f, 0.0f});  // the tail
    // The frame: backbone and down tube.
    kit.tube(body, {0.0f, 0.62f, 0.46f}, {0.0f, 0.42f, -0.2f}, 0.03f, tone::black);
    kit.tube(body, {0.0f, 0.6f, 0.46f}, {0.0f, 0.0f, 0.32f}, 0.03f, tone::black);
    // The engine: crankcase, cylinder with fins, leaning forward.
    kit.box(body, {0.0f, -0.06f, 0.06f}, {0.24f, 0.26f, 0.34f}, tone::engine);
    for (int fin = 0; fin < 4; ++fin) {
        kit.box(body, {0.0f, 0.1f + 0.05f * static_cast<float>(fin), 0.22f + 0.025f * static_cast<float>(fin)},
                {0.2f, 0.025f, 0.2f}, tone::engine * 0.8f, {-25.0f, 0.0f, 0.0f});
    }
    // Forks, a round head lamp's shell, chrome fenders, twin shocks.
    for (const float side : {-1.0f, 1.0f}) {
        kit.tube(body, {0.09f * side, kWheelHeight, 0.66f}, {0.08f * side, 0.66f, 0.45f}, 0.024f, tone::chrome);
        kit.tube(body, {0.13f * side, kWheelHeight + 0.02f, -0.62f}, {0.12f * side, 0.46f, -0.42f}, 0.028f, tone::chrome);
    }
    kit.discZ(body, {0.0f, 0.62f, 0.6f}, 0.1f, 0.12f, tone::chrome);
    kit.box(body, {0.0f, 0.13f, 0.66f}, {0.14f, 0.03f, 0.42f}, tone::chrome, {-15.0f, 0.0f, 0.0f});
    kit.box(body, {0.0f, 0.18f, -0.7f}, {0.14f, 0.03f, 0.4f}, tone::chrome, {25.0f, 0.0f, 0.0f});
    addExhausts(kit, body, 0.2f);
}

void addFaired(Kit& kit, look::ShapeBatch& body, const BikeLookColours& c) {
    // The nose, dipping to the front, a smoked screen over it and the side panels.
    kit.box(body, {0.0f, 0.5f, 0.56f}, {0.42f, 0.3f, 0.42f}, c.paint, {14.0f, 0.0f, 0.0f});
    kit.box(body, {0.0f, 0.74f, 0.5f}, {0.3f, 0.2f, 0.03f}, tone::glass, {-40.0f, 0.0f, 0.0f});
    kit.box(body, {0.0f, 0.2f, 0.28f}, {0.4f, 0.36f, 0.62f}, c.paint);
    kit.box(body, {0.0f, 0.22f, 0.28f}, {0.41f, 0.07f, 0.56f}, c.accent);
    kit.wedge(body, {0.0f, -0.04f, 0.16f}, {0.34f, 0.14f, 0.5f}, tone::black, {180.0f, 0.0f, 0.0f});  // the belly pan
    // Tank, seat and the tail rising to the light.
    kit.box(body, {0.0f, 0.52f, 0.18f}, {0.3f, 0.2f, 0.36f}, c.paint);
    kit.box(body, {0.0f, 0.535f, -0.24f}, {0.24f, 0.09f, 0.34f}, tone::seat);
    kit.wedge(body, {0.0f, 0.52f, -0.56f}, {0.24f, 0.2f, 0.42f}, c.paint, {0.0f, 180.0f, 0.0f});
    kit.box(body, {0.0f, 0.42f, -0.5f}, {0.2f, 0.08f, 0.4f}, c.accent);
    kit.box(body, {0.0f, 0.05f, -0.05f}, {0.22f, 0.3f, 0.3f}, tone::engine);  // the engine under the panels
    // Upside-down forks, a swinging arm and a low front fender.
    for (const float side : {-1.0f, 1.0f}) {
        kit.tube(body, {0.09f * side, kWheelHeight, 0.66f}, {0.08f * side, 0.62f, 0.46f}, 0.028f, tone::dark);
        kit.tube(body, {0.1f * side, kWheelHeight, -0.65f}, {0.1f * side, 0.0f, -0.05f}, 0.03f, tone::dark);
    }
    kit.box(body, {0.0f, 0.12f, 0.66f}, {0.15f, 0.04f, 0.36f}, c.paint, {-12.0f, 0.0f, 0.0f});
    addExhausts(kit, body, 0.1f);
}

// Lays the skin layer's texture on by the faces' main direction: the sides see the body from
// nose to tail and top to bottom, the top faces nose to tail and across, the ends across and
// top to bottom; one tile covers the whole body, so a pattern runs on from panel to panel.
void projectSkin(engine::Mesh& mesh) {
    constexpr float kMiddleHeight = 0.33f;  // the body's panels' middle, over the origin
    for (engine::Vertex& vertex : mesh.vertices) {
        const glm::vec3 p = vertex.position, n = glm::abs(vertex.normal);
        const float along = 0.5f + p.z / kSkinTile, down = 0.5f - (p.y - kMiddleHeight) / kSkinTile;
        if (n.x >= n.y && n.x >= n.z) {
            vertex.uv = {along, down};
        } else if (n.y >= n.z) {
            vertex.uv = {along, 0.5f + p.x / kSkinTile};
        } else {
            vertex.uv = {0.5f + p.x / kSkinTile, down};
        }
    }
    mesh.markChanged();
}

// Tyre, rim and spokes about the wheel's x axis, and the brake disc on the left. The spokes
// are the rim: their own object ("rim") and material, so a rim colour reaches them alone.
void addWheel(Kit& kit, engine::GameObject& wheel, float radius, float width, const BikeLookColours& c, bool front) {
    look::ShapeBatch batch;
    kit.discX(batch, {}, radius, width, tone::rubber);
    kit.discX(batch, {}, radius * 0.72f, width + 0.006f, tone::dark);
    look::ShapeBatch spokes;
    for (int spoke = 0; spoke < 5; ++spoke) {
        const float angle = 72.0f * static_cast<float>(spoke);
        const glm::vec3 out = engine::Transform::fromEuler({angle, 0.0f, 0.0f}) * glm::vec3(0.0f, radius * 0.36f, 0.0f);
        spokes.add(*kit.shapes.box, placed(out, {angle, 0.0f, 0.0f}, {width + 0.02f, radius * 0.66f, 0.045f}));
    }
    kit.discX(batch, {}, 0.05f, width + 0.06f, tone::chrome);
    kit.discX(batch, {-(width * 0.5f + 0.025f), 0.0f, 0.0f}, radius * (front ? 0.5f : 0.38f), 0.008f, tone::chrome);
    // On a child: the wheel object itself is turned by the controller and kept on its axle.
    engine::GameObject& tyre = kit.world.createObject("tyre", &wheel);
    kit.emit(batch, tyre);
    spokes.emit(kit.world, tyre, "rim", look::colourMaterial(c.rims));
}

void addHandlebar(Kit& kit, engine::GameObject& handlebar, BikeSilhouette silhouette, const BikeLookColours& c) {
    // The grips are 0.37 above the handlebar's origin (bike_parts.cpp), 0.28 either side.
    look::ShapeBatch batch;
    constexpr float kBar = 0.37f;
    kit.tube(batch, {0.0f, 0.0f, 0.0f}, {0.0f, kBar, 0.0f}, 0.025f, tone::dark);
    kit.tube(batch, {-0.24f, kBar, 0.0f}, {0.24f, kBar, 0.0f}, 0.016f, tone::chrome);
    for (const float side : {-1.0f, 1.0f}) {
        kit.tube(batch, {0.22f * side, kBar, 0.0f}, {0.32f * side, kBar, 0.0f}, 0.024f, tone::black);
        kit.tube(batch, {0.18f * side, kBar, 0.02f}, {0.22f * side, kBar + 0.2f, 0.0f}, 0.008f, tone::black);  // mirror stalk
        kit.box(batch, {0.23f * side, kBar + 0.22f, 0.0f}, {0.1f, 0.06f, 0.02f}, tone::black);
    }
    if (silhouette == BikeSilhouette::scooter || silhouette == BikeSilhouette::sportScooter) {
        kit.box(batch, {0.0f, kBar + 0.02f, 0.04f}, {0.36f, 0.1f, 0.16f}, c.paint);  // the bar cover
    }
    kit.emit(batch, handlebar);
}

// The head lamp: self-lit, so it reads at night without a light of its own.
void addHeadLamp(Kit& kit, engine::GameObject& on, BikeSilhouette silhouette) {
    look::ShapeBatch lamp;
    const glm::vec3 cream{1.0f, 0.95f, 0.8f};
    switch (silhouette) {
        case BikeSilhouette::scooter:
        case BikeSilhouette::sportScooter:
            // On the bar cover, which turns with the handlebar.
            kit.box(lamp, {0.0f, 0.39f, 0.125f}, {0.16f, 0.06f, 0.02f}, cream);
            break;
        case BikeSilhouette::naked:
            kit.discZ(lamp, {0.0f, 0.62f, 0.665f}, 0.085f, 0.02f, cream);
            break;
        case BikeSilhouette::faired:
            for (const float side : {-1.0f, 1.0f}) kit.box(lamp, {0.1f * side, 0.47f, 0.78f}, {0.11f, 0.05f, 0.02f}, cream, {14.0f, 0.0f, 0.0f});
            break;
    }
    engine::GameObject& object = kit.world.createObject("headLamp", &on);
    object.addComponent<engine::MeshRenderer>(lamp.mesh(), look::colourMaterial(cream, false));
}

void addBrakeLens(Kit& kit, const engine::ObjectHandle& lampObject) {
    engine::GameObject* lamp = lampObject.get();
    if (lamp == nullptr) return;
    engine::Light* light = lamp->getComponent<engine::Light>();
    look::ShapeBatch shape;
    kit.box(shape, {0.0f, 0.0f, -0.01f}, {0.17f, 0.06f, 0.03f}, tone::tailLens);
    // Its own material: the glow is this motorcycle's brake light, not the palette's.
    auto lens = look::colourMaterial(tone::tailLens, false);
    engine::GameObject& object = kit.world.createObject("brakeLens", lamp);
    object.addComponent<engine::MeshRenderer>(shape.mesh(), lens);
    auto& glow = object.addComponent<look::BrakeLampGlow>();
    glow.light = engine::Handle<engine::Light>(light);
    glow.lens = lens;
    if (light != nullptr) glow.fullGlow = light->colour;
}

// The rider's clothes on the ragdoll limbs, each in the limb's own frame.
void addRider(Kit& kit, engine::GameObject& root, const BikeLookColours& c) {
    auto dress = [&](const char* name, auto&& build) {
        engine::GameObject* limb = findInSubtree(root, name);
        if (limb == nullptr) return;
        look::ShapeBatch batch;
        build(batch);
        kit.emit(batch, *limb);
    };
    dress("hips", [&](look::ShapeBatch& b) { kit.box(b, {}, {0.32f, 0.16f, 0.22f}, c.trousers); });
    dress("torso", [&](look::ShapeBatch& b) {
        kit.box(b, {}, {0.34f, 0.38f, 0.2f}, c.jacket);
        kit.box(b, {0.0f, 0.06f, 0.0f}, {0.35f, 0.06f, 0.21f}, c.jacketAccent);
        kit.tube(b, {-0.15f, 0.16f, 0.0f}, {0.15f, 0.16f, 0.0f}, 0.07f, c.jacket, true);  // shoulders
    });
    dress("head", [&](look::ShapeBatch& b) {
        kit.ball(b, {}, glm::vec3(0.29f), c.helmet);
        kit.box(b, {0.0f, 0.0f, 0.1f}, {0.2f, 0.08f, 0.09f}, tone::visor);
        kit.box(b, {0.0f, 0.07f, 0.0f}, {0.04f, 0.08f, 0.3f}, c.jacketAccent);  // a stripe over the top
    });
    for (const char* arm : {"upperArmL", "upperArmR"}) {
        dress(arm, [&](look::ShapeBatch& b) { kit.tube(b, {0.0f, 0.0f, -0.16f}, {0.0f, 0.0f, 0.16f}, 0.055f, c.jacket, true); });
    }
    for (const char* arm : {"lowerArmL", "lowerArmR"}) {
        dress(arm, [&](look::ShapeBatch& b) {
            kit.tube(b, {0.0f, 0.0f, -0.14f}, {0.0f, 0.0f, 0.12f}, 0.05f, c.jacket, true);
            kit.box(b, {0.0f, 0.0f, 0.15f}, {0.08f, 0.08f, 0.09f}, tone::black);  // the glove
        });
    }
    for (const char* leg : {"upperLegL", "upperLegR"}) {
        dress(leg, [&](look::ShapeBatch& b) { kit.tube(b, {0.0f, 0.0f, -0.21f}, {0.0f, 0.0f, 0.21f}, 0.075f, c.trousers, true); });
    }
    for (const char* leg : {"lowerLegL", "lowerLegR"}) {
        dress(leg, [&](look::ShapeBatch& b) {
            kit.tube(b, {0.0f, -0.16f, 0.0f}, {0.0f, 0.21f, 0.0f}, 0.06f, c.trousers, true);
            kit.box(b, {0.0f, -0.19f, 0.04f}, {0.11f, 0.11f, 0.22f}, tone::boots);
        });
    }
}

}  // namespace

BikeSilhouette bikeSilhouette(std::string_view motorType) {
    if (motorType == "beat") return BikeSilhouette::scooter;
    if (motorType == "metic") return BikeSilhouette::sportScooter;
    if (motorType == "ninja") return BikeSilhouette::faired;
    return BikeSilhouette::naked;
}

BikeLookColours bikeLookColours(std::string_view motorType, bool bot) {
    const glm::vec3 white{0.92f, 0.92f, 0.9f}, orange{1.0f, 0.42f, 0.04f}, denim{0.12f, 0.16f, 0.3f};
    if (bot) {
        // The rival team: black bikes and leathers, orange trim and helmet.
        return {{0.07f, 0.07f, 0.08f}, orange, orange, {0.06f, 0.06f, 0.065f}, orange, {0.05f, 0.05f, 0.055f}, orange};
    }
    const glm::vec3 jacket{0.12f, 0.3f, 0.72f};
    if (motorType == "beat") return {{0.82f, 0.07f, 0.09f}, white, {0.78f, 0.78f, 0.8f}, jacket, white, denim, white};
    if (motorType == "metic") return {{0.95f, 0.72f, 0.08f}, {0.05f, 0.05f, 0.06f}, {0.9f, 0.45f, 0.08f}, jacket, white, denim, white};
    if (motorType == "ninja") return {{0.33f, 0.78f, 0.1f}, white, {0.33f, 0.78f, 0.1f}, jacket, white, denim, white};
    return {{0.1f, 0.2f, 0.6f}, white, {0.78f, 0.78f, 0.8f}, {0.45f, 0.1f, 0.1f}, white, denim, white};  // cb100
}

void addBikeLook(engine::World& world, engine::GameObject& root, engine::GameObject& body, BikeSilhouette silhouette,
                 const BikeLookColours& colours) {
    if (body.transform().find("bodyLook") != nullptr) return;  // dressed already
    Kit kit(world);
    kit.paint = colours.paint;
    look::ShapeBatch panels;
    switch (silhouette) {
        case BikeSilhouette::scooter: addScooter(kit, panels, colours, false); break;
        case BikeSilhouette::sportScooter: addScooter(kit, panels, colours, true); break;
        case BikeSilhouette::naked: addNaked(kit, panels, colours); break;
        case BikeSilhouette::faired: addFaired(kit, panels, colours); break;
    }
    kit.paint = glm::vec3(-1.0f);  // only the body's own panels take a skin
    engine::GameObject& shell = world.createObject("bodyLook", &body);
    kit.emit(panels, shell);
    // The skin layer stays hidden until a skin is put on it (game/garage/body_init.h).
    if (!kit.skin.empty()) {
        projectSkin(*kit.skin.mesh());
        auto skinMaterial = std::make_shared<engine::Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
        if (engine::GameObject* layer = kit.skin.emit(world, shell, "bodySkin", skinMaterial)) layer->setActive(false);
    }

    RaceBike* bike = root.getComponent<RaceBike>();
    const float radius = bike != nullptr ? bike->bikeWheels.setting.Radius : 0.3f;
    const bool wide = silhouette == BikeSilhouette::faired;
    auto wheelAndAxle = [&](const engine::ObjectHandle& wheel, const engine::ObjectHandle& axle, const char* wheelName,
                            const char* axleName, bool front) {
        engine::GameObject* spun = wheel ? wheel.get() : findInSubtree(root, wheelName);
        if (spun == nullptr) return;
        addWheel(kit, *spun, radius, front ? (wide ? 0.12f : 0.1f) : (wide ? 0.16f : 0.11f), colours, front);
        engine::GameObject* holder = axle ? axle.get() : findInSubtree(root, axleName);
        if (holder != nullptr && holder->transform().parent() == spun->transform().parent()) {
            spun->addComponent<look::WheelOnAxle>().axle = engine::ObjectHandle(*holder);
        }
    };
    const ConnectWheel* parts = bike != nullptr ? &bike->bikeWheels.wheels : nullptr;
    wheelAndAxle(parts ? parts->wheelFront : engine::ObjectHandle(), parts ? parts->AxleFront : engine::ObjectHandle(),
                 "wheelFront", "AxleFront", true);
    wheelAndAxle(parts ? parts->wheelBack : engine::ObjectHandle(), parts ? parts->AxleBack : engine::ObjectHandle(),
                 "wheelBack", "AxleBack", false);

    engine::GameObject* handlebar = bike != nullptr && bike->settings().bikeSteer ? bike->settings().bikeSteer.get()
                                                                                   : findInSubtree(root, "handlebar");
    if (handlebar != nullptr) addHandlebar(kit, *handlebar, silhouette, colours);
    const bool lampOnBar = silhouette == BikeSilhouette::scooter || silhouette == BikeSilhouette::sportScooter;
    addHeadLamp(kit, lampOnBar && handlebar != nullptr ? *handlebar : shell, silhouette);
    if (bike != nullptr) {
        for (const engine::ObjectHandle& lamp : bike->bikeLights.brakeLights) addBrakeLens(kit, lamp);
    }
    addRider(kit, root, colours);
    kit.material->texture = kit.palette.texture();
}

void addBikeLook(engine::World& world, engine::GameObject& root, engine::GameObject& body, std::string_view motorType,
                 bool bot) {
    addBikeLook(world, root, body, bikeSilhouette(motorType), bikeLookColours(motorType, bot));
}

}  // namespace game
