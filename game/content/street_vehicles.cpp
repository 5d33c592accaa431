// The street road's vehicles. See street_vehicles.h.
#include "game/content/street_vehicles.h"

#include <array>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "game/content/look_kit.h"
#include "game/race/police_light.h"

namespace game::street {

namespace {

constexpr float kSkidRadius = 0.3f;
// The street is flat: every vehicle glides at its height, gravity off and its height held, with
// its skids this far above the asphalt, beyond the reach of the road's contact tests (a car or
// an obstacle resting on the road's triangles cost more per physics tick than the four riders
// together).
constexpr float kGlideGap = 0.12f;

constexpr std::array<glm::vec3, 5> kCarPaints{{{0.62f, 0.06f, 0.05f},
                                               {0.08f, 0.2f, 0.5f},
                                               {0.8f, 0.8f, 0.78f},
                                               {0.12f, 0.12f, 0.13f},
                                               {0.85f, 0.6f, 0.08f}}};

namespace colour {
constexpr glm::vec3 glass{0.05f, 0.07f, 0.1f};
constexpr glm::vec3 tyre{0.03f, 0.03f, 0.03f};
constexpr glm::vec3 head{1.0f, 0.95f, 0.8f};
constexpr glm::vec3 tail{1.0f, 0.08f, 0.05f};
constexpr glm::vec3 vanWhite{0.82f, 0.82f, 0.8f};
constexpr glm::vec3 lorryBox{0.2f, 0.45f, 0.25f};
constexpr glm::vec3 cabBlue{0.15f, 0.25f, 0.6f};
constexpr glm::vec3 policeBlue{0.1f, 0.35f, 1.0f};
constexpr glm::vec3 policeRed{1.0f, 0.1f, 0.1f};
constexpr glm::vec3 policeBody{0.92f, 0.92f, 0.95f};
constexpr glm::vec3 stripe{0.05f, 0.1f, 0.35f};
}  // namespace colour

struct Look {
    look::Shapes shapes = look::Shapes::make();
    look::Palette palette, glowPalette;
    look::ShapeBatch lit, glowing;
    void box(glm::vec3 at, glm::vec3 size, glm::vec3 tint) {
        lit.add(*shapes.box, look::placed(at, glm::vec3(0.0f), size), palette.uv(tint));
    }
    void lamp(glm::vec3 at, glm::vec3 size, glm::vec3 tint) {
        glowing.add(*shapes.box, look::placed(at, glm::vec3(0.0f), size), glowPalette.uv(tint));
    }
    void wheels(glm::vec3 size, float wheel) {
        for (const float z : {size.z * 0.32f, -size.z * 0.32f}) {
            for (const float x : {size.x * 0.5f - 0.1f, -size.x * 0.5f + 0.1f}) {
                lit.add(*shapes.cylinder, look::placed({x, wheel * 0.5f, z}, {0.0f, 0.0f, 90.0f}, {wheel, 0.25f, wheel}),
                        palette.uv(colour::tyre));
            }
        }
    }
    // Head lamps at the front (+z), tail lamps at the back.
    void lamps(glm::vec3 size, float height) {
        for (const float x : {size.x * 0.32f, -size.x * 0.32f}) {
            lamp({x, height, size.z * 0.5f + 0.02f}, {0.35f, 0.16f, 0.05f}, colour::head);
            lamp({x, height, -size.z * 0.5f - 0.02f}, {0.3f, 0.14f, 0.05f}, colour::tail);
        }
    }
    void emit(engine::World& world, engine::GameObject& root) {
        lit.emit(world, root, "body", palette.material(true));
        glowing.emit(world, root, "lamps", glowPalette.material(false));
    }
};

void carLook(Look& look, glm::vec3 size, glm::vec3 paint) {
    look.wheels(size, 0.62f);
    look.box({0.0f, 0.55f, 0.0f}, {size.x, 0.6f, size.z}, paint);
    look.box({0.0f, 1.1f, -0.2f}, {size.x - 0.2f, 0.5f, size.z * 0.5f}, colour::glass);
    look.box({0.0f, 1.37f, -0.2f}, {size.x - 0.3f, 0.06f, size.z * 0.45f}, paint);
    look.lamps(size, 0.65f);
}

void vanLook(Look& look, glm::vec3 size) {
    look.wheels(size, 0.7f);
    look.box({0.0f, 1.3f, -0.3f}, {size.x, 2.0f, size.z - 0.6f}, colour::vanWhite);
    look.box({0.0f, 0.75f, size.z * 0.5f - 0.3f}, {size.x, 0.9f, 0.6f}, colour::vanWhite);
    look.box({0.0f, 1.65f, size.z * 0.5f - 0.58f}, {size.x - 0.15f, 0.7f, 0.05f}, colour::glass);
    look.lamps(size, 0.8f);
}

void lorryLook(Look& look, glm::vec3 size) {
    look.wheels(size, 0.9f);
    const float cab = 2.2f;
    look.box({0.0f, 1.5f, size.z * 0.5f - cab * 0.5f}, {size.x, 2.2f, cab}, colour::cabBlue);
    look.box({0.0f, 2.0f, size.z * 0.5f - 0.03f}, {size.x - 0.3f, 0.8f, 0.05f}, colour::glass);
    look.box({0.0f, 1.9f, -cab * 0.5f + 0.1f}, {size.x, 2.9f, size.z - cab - 0.2f}, colour::lorryBox);
    look.lamps(size, 0.8f);
}

void policeLook(Look& look, glm::vec3 size) {
    carLook(look, size, colour::policeBody);
    look.box({0.0f, 0.55f, 0.0f}, {size.x + 0.02f, 0.18f, size.z * 0.6f}, colour::stripe);
    look.lamp({0.35f, 1.48f, -0.2f}, {0.55f, 0.16f, 0.3f}, colour::policeBlue);
    look.lamp({-0.35f, 1.48f, -0.2f}, {0.55f, 0.16f, 0.3f}, colour::policeRed);
}

// The police car's bar lights up the road round it: a blue and a red lamp.
void addPoliceLights(engine::World& world, engine::GameObject& root) {
    root.addComponent<PoliceLight>().activeLight = true;
    const std::pair<const char*, glm::vec3> bar[] = {{"policeBlue", colour::policeBlue}, {"policeRed", colour::policeRed}};
    float x = 0.35f;
    for (const auto& [name, tint] : bar) {
        engine::GameObject& bulb = world.createObject(name, &root);
        bulb.transform().setLocalPosition({x, 1.8f, -0.2f});
        auto& light = bulb.addComponent<engine::Light>(engine::Light::Type::Point);
        light.colour = tint;
        light.intensity = 2.0f;
        light.range = 14.0f;
        light.glowSize = 1.2f;
        x = -x;
    }
}

}  // namespace

glm::vec3 vehicleSize(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::van: return {2.0f, 2.2f, 5.0f};
        case VehicleKind::lorry: return {2.4f, 3.2f, 7.5f};
        case VehicleKind::car:
        case VehicleKind::police: break;
    }
    return {1.8f, 1.3f, 4.4f};
}

engine::GameObject& buildVehicle(engine::World& world, const std::string& name, VehicleKind kind, int paint) {
    const glm::vec3 size = vehicleSize(kind);
    engine::GameObject& root = world.createObject(name);
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(kind == VehicleKind::lorry ? 6000.0f : 1300.0f);
    // Traffic turns about the vertical; obstacles and the police car never turn.
    body.setFrozenRotation({true, kind != VehicleKind::car, true});
    const float gap = kGlideGap;
    body.setUseGravity(false);
    body.setFrozenPosition({false, true, false});
    // It runs on two rounded skids (a box's edge catches on the seams of the road's triangles
    // and throws the car up) with the box of the body above them; all frictionless: it slides
    // at whatever speed its driver sets. The skids come first: what touches the road and the
    // low "endgangguan" bump must be the first collider of the body, the one contact events
    // are sure to name (a later child's contact with a box is not reported).
    for (const float side : {-1.0f, 1.0f}) {
        auto& skid = root.addComponent<engine::CapsuleCollider>();
        skid.radius = kSkidRadius;
        skid.height = size.z;
        skid.direction = 2;
        skid.center = {side * (size.x * 0.5f - kSkidRadius), gap + kSkidRadius, 0.0f};
        skid.material.friction = 0.0f;
    }
    auto& shape = root.addComponent<engine::BoxCollider>();
    shape.size = size - glm::vec3(0.0f, kSkidRadius, 0.0f);
    shape.center = {0.0f, gap + kSkidRadius + shape.size.y * 0.5f, 0.0f};
    shape.material.friction = 0.0f;
    Look look;
    switch (kind) {
        case VehicleKind::car:
            carLook(look, size, kCarPaints[static_cast<std::size_t>(paint) % kCarPaints.size()]);
            break;
        case VehicleKind::van: vanLook(look, size); break;
        case VehicleKind::lorry: lorryLook(look, size); break;
        case VehicleKind::police:
            policeLook(look, size);
            addPoliceLights(world, root);
            break;
    }
    look.emit(world, root);
    return root;
}

}  // namespace game::street
