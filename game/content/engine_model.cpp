// The engine display models. See engine_model.h.
//
// Built in the engine's real size (metres, the crankcase's foot at the origin, +z forward,
// +x to the motorcycle's right) and shown scaled up by kDisplayScale on a plinth, so an engine
// fills the turntable as a motorcycle does.
#include "game/content/engine_model.h"

#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/look_kit.h"

namespace game {

namespace {

using look::placed;

constexpr float kDisplayScale = 2.3f;
constexpr float kPlinthHeight = 0.12f;

namespace metal {
constexpr glm::vec3 alloy{0.34f, 0.35f, 0.38f};      // polished aluminium
constexpr glm::vec3 cast{0.24f, 0.25f, 0.27f};        // cast aluminium
constexpr glm::vec3 castDark{0.13f, 0.135f, 0.15f};
constexpr glm::vec3 iron{0.09f, 0.09f, 0.1f};       // the cylinder's iron and black paint
constexpr glm::vec3 black{0.05f, 0.05f, 0.055f};
constexpr glm::vec3 chrome{0.5f, 0.51f, 0.55f};
constexpr glm::vec3 brass{0.78f, 0.6f, 0.25f};
constexpr glm::vec3 anodisedRed{0.82f, 0.1f, 0.08f};
constexpr glm::vec3 anodisedBlue{0.12f, 0.3f, 0.85f};
constexpr glm::vec3 hose{0.06f, 0.06f, 0.07f};
constexpr glm::vec3 plinth{0.08f, 0.08f, 0.09f};
constexpr glm::vec3 plinthEdge{0.85f, 0.5f, 0.1f};
}  // namespace metal

struct Parts {
    look::Shapes shapes = look::Shapes::make();
    look::Palette palette;
    look::ShapeBatch batch;

    void box(glm::vec3 at, glm::vec3 size, glm::vec3 colour, glm::vec3 euler = glm::vec3(0.0f)) {
        batch.add(*shapes.box, placed(at, euler, size), palette.uv(colour));
    }
    void ball(glm::vec3 at, glm::vec3 size, glm::vec3 colour) {
        batch.add(*shapes.sphere, placed(at, glm::vec3(0.0f), size), palette.uv(colour));
    }
    // A round piece about the x axis (covers on the engine's sides).
    void discX(glm::vec3 at, float radius, float width, glm::vec3 colour) {
        batch.add(*shapes.cylinder, placed(at, {0.0f, 0.0f, 90.0f}, {2.0f * radius, width, 2.0f * radius}), palette.uv(colour));
    }
    // A round bar from one point to another; rounded ends for pipes.
    void tube(glm::vec3 from, glm::vec3 to, float radius, glm::vec3 colour, bool rounded = false) {
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        if (length < 1e-4f) return;
        const glm::mat4 middle = placed((from + to) * 0.5f) * glm::mat4_cast(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), along / length));
        if (rounded) {
            batch.add(*shapes.capsule, middle * placed({}, {}, {2.0f * radius, length * 0.5f, 2.0f * radius}), palette.uv(colour));
        } else {
            batch.add(*shapes.cylinder, middle * placed({}, {}, {2.0f * radius, length, 2.0f * radius}), palette.uv(colour));
        }
    }
    // A bent pipe through the points.
    void pipe(std::initializer_list<glm::vec3> points, float radius, glm::vec3 colour) {
        const glm::vec3* previous = nullptr;
        for (const glm::vec3& point : points) {
            if (previous != nullptr) tube(*previous, point, radius, colour, true);
            previous = &point;
        }
    }
    // A finned barrel: `count` plates of `plate` size, `pitch` apart along the cylinder's axis,
    // which leans `lean` degrees from upright toward +z (90: lying forward).
    void fins(glm::vec3 base, float lean, int count, glm::vec2 plate, float pitch, glm::vec3 colour) {
        const glm::vec3 axis = engine::Transform::fromEuler({lean, 0.0f, 0.0f}) * glm::vec3(0.0f, 1.0f, 0.0f);
        for (int fin = 0; fin < count; ++fin) {
            box(base + axis * (pitch * (static_cast<float>(fin) + 0.5f)), {plate.x, 0.008f, plate.y}, colour, {lean, 0.0f, 0.0f});
        }
    }
};

// The belt-drive unit of a scooter: the engine lies forward at the front of a long case on
// the left that runs back to the rear axle; the fan shroud covers the cylinder.
void addScooterEngine(Parts& p, bool tuned) {
    const glm::vec3 body = tuned ? metal::alloy : metal::cast;
    // Crankcase and the long belt case (its cover is the clutch cover) on the left.
    p.box({0.0f, 0.14f, 0.0f}, {0.24f, 0.22f, 0.26f}, body);
    p.box({-0.15f, 0.15f, -0.2f}, {0.08f, 0.2f, 0.62f}, body);
    p.discX({-0.15f, 0.15f, 0.06f}, 0.12f, 0.09f, body);
    p.discX({-0.15f, 0.15f, -0.46f}, 0.1f, 0.09f, body);
    p.discX({-0.2f, 0.15f, 0.06f}, 0.09f, 0.012f, tuned ? metal::anodisedRed : metal::castDark);  // the variator cover's badge
    for (int rib = 0; rib < 4; ++rib) p.box({-0.195f, 0.1f + 0.035f * static_cast<float>(rib), -0.2f}, {0.01f, 0.012f, 0.42f}, metal::castDark);
    // The rear axle stub and its nut at the back of the case.
    p.tube({-0.1f, 0.15f, -0.46f}, {0.12f, 0.15f, -0.46f}, 0.025f, metal::chrome);
    // The cylinder lying forward, finned, under the fan shroud on the right.
    p.fins({0.0f, 0.16f, 0.12f}, 90.0f, tuned ? 7 : 6, {0.2f, 0.2f}, 0.025f, tuned ? metal::black : metal::iron);
    p.box({0.0f, 0.16f, 0.33f}, {0.17f, 0.17f, 0.07f}, tuned ? metal::alloy : metal::cast);  // the head
    p.box({0.0f, 0.26f, 0.33f}, {0.12f, 0.03f, 0.06f}, metal::castDark);
    p.discX({0.17f, 0.15f, 0.08f}, 0.13f, 0.1f, tuned ? metal::black : metal::castDark);   // the fan cowling
    for (int slot = 0; slot < 5; ++slot) p.box({0.225f, 0.09f + 0.03f * static_cast<float>(slot), 0.08f}, {0.008f, 0.012f, 0.16f}, metal::iron);
    // The spark plug on top of the head.
    p.tube({0.0f, 0.25f, 0.36f}, {0.0f, 0.31f, 0.38f}, 0.012f, metal::chrome);
    // The carburettor on the intake over the cylinder, with its air filter (a tuned scooter's
    // open pod filter in red).
    p.tube({0.0f, 0.25f, 0.2f}, {0.0f, 0.33f, 0.1f}, 0.025f, metal::castDark);
    p.box({0.0f, 0.35f, 0.08f}, {0.08f, 0.07f, 0.09f}, tuned ? metal::anodisedBlue : metal::alloy);
    if (tuned) {
        p.ball({0.0f, 0.36f, -0.04f}, {0.13f, 0.12f, 0.16f}, metal::anodisedRed);
        p.tube({0.0f, 0.36f, -0.12f}, {0.0f, 0.36f, -0.1f}, 0.05f, metal::chrome);
    } else {
        p.box({-0.04f, 0.35f, -0.1f}, {0.18f, 0.12f, 0.22f}, metal::iron);  // the filter box over the belt case
    }
    // The exhaust header from under the head, back along the right, and the muffler.
    p.pipe({{0.0f, 0.08f, 0.36f}, {0.06f, 0.0f, 0.3f}, {0.14f, 0.02f, 0.05f}, {0.18f, 0.1f, -0.2f}}, 0.02f,
           tuned ? metal::chrome : metal::castDark);
    p.tube({0.2f, 0.12f, -0.2f}, {0.2f, 0.2f, -0.52f}, tuned ? 0.06f : 0.07f, tuned ? metal::chrome : metal::iron, true);
    p.box({0.2f, 0.2f, -0.56f}, {0.05f, 0.05f, 0.05f}, metal::black);
}

// The commuter's naked engine: a cylinder leaning a little forward with deep fins, the head
// with its rocker caps, the carburettor behind, the header forward and down, the round clutch
// cover on the right and the gearbox behind.
void addCommuterEngine(Parts& p) {
    p.box({0.0f, 0.13f, 0.0f}, {0.26f, 0.24f, 0.34f}, metal::alloy);
    p.box({0.0f, 0.11f, -0.2f}, {0.22f, 0.2f, 0.16f}, metal::cast);  // the gearbox
    p.discX({0.14f, 0.12f, 0.02f}, 0.12f, 0.05f, metal::alloy);    // the clutch cover
    p.discX({0.17f, 0.12f, 0.02f}, 0.05f, 0.02f, metal::chrome);
    p.discX({-0.14f, 0.12f, 0.06f}, 0.1f, 0.04f, metal::cast);     // the magneto cover
    p.tube({-0.16f, 0.1f, -0.2f}, {-0.2f, 0.1f, -0.2f}, 0.03f, metal::iron);  // the sprocket's shaft
    // The cylinder: iron, leaning 15 degrees forward, a fin every 1.8 cm.
    const glm::vec3 base{0.0f, 0.24f, 0.06f};
    p.tube(base, base + engine::Transform::fromEuler({15.0f, 0.0f, 0.0f}) * glm::vec3(0.0f, 0.2f, 0.0f), 0.055f, metal::iron);
    p.fins(base, 15.0f, 10, {0.19f, 0.17f}, 0.018f, metal::cast);
    const glm::vec3 head = base + engine::Transform::fromEuler({15.0f, 0.0f, 0.0f}) * glm::vec3(0.0f, 0.23f, 0.0f);
    p.box(head, {0.2f, 0.06f, 0.18f}, metal::alloy, {15.0f, 0.0f, 0.0f});
    p.fins(head + glm::vec3(0.0f, 0.02f, 0.0f), 15.0f, 3, {0.17f, 0.15f}, 0.018f, metal::alloy);
    for (const float x : {-0.05f, 0.05f}) p.discX(head + glm::vec3(x * 1.6f, 0.03f, 0.0f), 0.03f, 0.03f, metal::chrome);  // rocker caps
    p.tube(head + glm::vec3(0.0f, 0.02f, 0.1f), head + glm::vec3(0.0f, 0.06f, 0.14f), 0.012f, metal::chrome);  // the plug
    // The carburettor behind the cylinder with its bell mouth, and the header.
    p.tube(head + glm::vec3(0.0f, -0.02f, -0.09f), head + glm::vec3(0.0f, -0.02f, -0.18f), 0.025f, metal::castDark);
    p.box(head + glm::vec3(0.0f, -0.02f, -0.21f), {0.07f, 0.09f, 0.07f}, metal::alloy);
    p.tube(head + glm::vec3(0.0f, -0.02f, -0.25f), head + glm::vec3(0.0f, -0.02f, -0.29f), 0.04f, metal::chrome);
    p.pipe({head + glm::vec3(0.0f, -0.03f, 0.1f), {0.02f, 0.16f, 0.24f}, {0.08f, 0.02f, 0.18f}, {0.12f, 0.02f, -0.1f},
            {0.14f, 0.08f, -0.34f}},
           0.02f, metal::chrome);
    p.tube({0.15f, 0.09f, -0.34f}, {0.17f, 0.14f, -0.62f}, 0.05f, metal::chrome, true);
    // The kick-start lever on the right.
    p.tube({0.17f, 0.16f, -0.12f}, {0.2f, 0.26f, -0.26f}, 0.012f, metal::black);
}

// The sports bike's liquid-cooled two-stroke: a smooth water-jacketed cylinder, a radiator in
// front with its hoses, the fat expansion chamber of a tuned two-stroke, the power-valve cover.
void addLiquidCooledEngine(Parts& p) {
    p.box({0.0f, 0.14f, 0.0f}, {0.28f, 0.24f, 0.36f}, metal::black);
    p.box({0.0f, 0.11f, -0.21f}, {0.24f, 0.2f, 0.14f}, metal::castDark);
    p.discX({0.15f, 0.13f, 0.0f}, 0.13f, 0.05f, metal::castDark);  // the clutch cover
    p.discX({0.18f, 0.13f, 0.0f}, 0.07f, 0.02f, metal::anodisedRed);
    p.discX({-0.15f, 0.12f, 0.06f}, 0.09f, 0.04f, metal::castDark);
    // The cylinder: no fins, a water jacket; the head with a bolt ring.
    const glm::vec3 base{0.0f, 0.26f, 0.07f};
    p.box(base + glm::vec3(0.0f, 0.08f, 0.02f), {0.2f, 0.17f, 0.18f}, metal::alloy, {20.0f, 0.0f, 0.0f});
    p.box(base + glm::vec3(0.0f, 0.19f, 0.06f), {0.21f, 0.05f, 0.19f}, metal::cast, {20.0f, 0.0f, 0.0f});
    for (const float x : {-0.07f, 0.07f}) {
        for (const float z : {-0.05f, 0.08f}) p.tube(base + glm::vec3(x, 0.21f, 0.06f + z), base + glm::vec3(x, 0.23f, 0.06f + z), 0.012f, metal::chrome);
    }
    p.tube(base + glm::vec3(0.0f, 0.21f, 0.08f), base + glm::vec3(0.0f, 0.28f, 0.1f), 0.013f, metal::chrome);  // the plug
    p.discX(base + glm::vec3(0.11f, 0.05f, -0.04f), 0.035f, 0.02f, metal::anodisedRed);  // the power valve's cover
    // The radiator in front, its core dark with bright fins, and the hoses to head and pump.
    const glm::vec3 radiator{0.0f, 0.42f, 0.34f};
    p.box(radiator, {0.34f, 0.26f, 0.05f}, metal::black, {-12.0f, 0.0f, 0.0f});
    for (int fin = 0; fin < 9; ++fin) {
        p.box(radiator + glm::vec3(0.0f, -0.11f + 0.027f * static_cast<float>(fin), 0.028f), {0.31f, 0.006f, 0.01f},
              metal::cast, {-12.0f, 0.0f, 0.0f});
    }
    p.box(radiator + glm::vec3(0.19f, 0.0f, 0.0f), {0.04f, 0.28f, 0.06f}, metal::alloy, {-12.0f, 0.0f, 0.0f});
    p.tube(radiator + glm::vec3(0.19f, 0.16f, 0.0f), radiator + glm::vec3(0.19f, 0.19f, 0.0f), 0.02f, metal::chrome);  // the cap
    p.pipe({radiator + glm::vec3(0.1f, 0.12f, -0.03f), base + glm::vec3(0.05f, 0.22f, 0.12f)}, 0.018f, metal::anodisedBlue);
    p.pipe({radiator + glm::vec3(-0.1f, -0.12f, -0.03f), {-0.12f, 0.14f, 0.2f}, {-0.15f, 0.13f, 0.08f}}, 0.018f, metal::anodisedBlue);
    // The reed valve and carburettor behind the cylinder, with a pod filter.
    p.tube(base + glm::vec3(0.0f, 0.06f, -0.1f), base + glm::vec3(0.0f, 0.08f, -0.22f), 0.032f, metal::castDark);
    p.box(base + glm::vec3(0.0f, 0.09f, -0.26f), {0.08f, 0.1f, 0.08f}, metal::alloy);
    p.ball(base + glm::vec3(0.0f, 0.1f, -0.36f), {0.12f, 0.12f, 0.14f}, metal::black);
    // The expansion chamber: out of the front of the cylinder, swelling under the engine and
    // tapering to the silencer at the back.
    p.pipe({base + glm::vec3(0.0f, 0.06f, 0.12f), {0.0f, 0.18f, 0.32f}, {0.04f, 0.02f, 0.3f}}, 0.026f, metal::chrome);
    p.tube({0.04f, 0.02f, 0.3f}, {0.1f, -0.0f, 0.1f}, 0.05f, metal::chrome, true);
    p.tube({0.1f, 0.0f, 0.1f}, {0.16f, 0.04f, -0.2f}, 0.07f, metal::chrome, true);
    p.tube({0.16f, 0.04f, -0.2f}, {0.18f, 0.1f, -0.36f}, 0.035f, metal::chrome, true);
    p.tube({0.18f, 0.1f, -0.36f}, {0.19f, 0.15f, -0.62f}, 0.045f, metal::black, true);
}

}  // namespace

EngineKind engineKind(const char* motorType) {
    const std::string_view type = motorType != nullptr ? motorType : "";
    if (type == "beat") return EngineKind::scooterCvt;
    if (type == "metic") return EngineKind::tunedScooterCvt;
    if (type == "ninja") return EngineKind::liquidCooled;
    return EngineKind::nakedCommuter;
}

engine::GameObject& addEngineModel(engine::World& world, engine::GameObject& parent, const char* name, EngineKind kind) {
    engine::GameObject& root = world.createObject(name, &parent);
    // The plinth, at its real size, with an orange edge.
    Parts stand;
    stand.box({0.0f, kPlinthHeight * 0.5f, 0.0f}, {0.9f, kPlinthHeight, 1.7f}, metal::plinth);
    stand.box({0.0f, kPlinthHeight - 0.01f, 0.0f}, {0.92f, 0.02f, 1.72f}, metal::plinthEdge);
    stand.box({0.0f, kPlinthHeight, 0.0f}, {0.86f, 0.004f, 1.66f}, metal::plinth);
    auto standMaterial = stand.palette.material(true);
    stand.batch.emit(world, root, "plinth", standMaterial);

    Parts parts;
    switch (kind) {
        case EngineKind::scooterCvt: addScooterEngine(parts, false); break;
        case EngineKind::tunedScooterCvt: addScooterEngine(parts, true); break;
        case EngineKind::nakedCommuter: addCommuterEngine(parts); break;
        case EngineKind::liquidCooled: addLiquidCooledEngine(parts); break;
    }
    engine::GameObject& block = world.createObject("engineBlock", &root);
    block.transform().setLocalPosition({0.0f, kPlinthHeight + 0.02f * kDisplayScale, 0.0f});
    block.transform().setLocalScale(glm::vec3(kDisplayScale));
    block.addComponent<engine::MeshRenderer>(parts.batch.mesh(), parts.palette.material(true));
    return root;
}

}  // namespace game
