// The showroom's night garage. See showroom_look.h.
//
// A software renderer draws it, so the room is a handful of meshes: every lit piece of the
// room shares one palette (one mesh), the self-lit pieces (neon, light strips, lenses) another,
// the floor and the turntable one each, the signs and posters one material of stacked
// banners. Eight point lights at most reach a mesh; the garage uses seven and a faint sun.
#include "game/content/showroom_look.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/content/look_kit.h"
#include "game/content/look_textures.h"

namespace game {

namespace {

using look::placed;

// The room, in metres: the floor from kLeft to kRight across and kFront to kBack along.
constexpr float kLeft = -6.5f, kRight = 6.5f, kFront = -6.0f, kBack = 7.5f, kCeiling = 4.0f;
constexpr float kSignRows = 3.0f;  // the neon name and two posters share one texture
constexpr float kDoorLeft = -2.3f, kDoorRight = 1.9f, kDoorTop = 2.05f;  // the roller door in the back wall

namespace tone {
constexpr glm::vec3 wall{0.16f, 0.16f, 0.18f};
constexpr glm::vec3 wallLow{0.08f, 0.08f, 0.1f};     // the dado band, scuffed darker
constexpr glm::vec3 ceiling{0.05f, 0.05f, 0.06f};
constexpr glm::vec3 steel{0.32f, 0.33f, 0.36f};
constexpr glm::vec3 darkSteel{0.09f, 0.09f, 0.1f};
constexpr glm::vec3 door{0.36f, 0.37f, 0.4f};
constexpr glm::vec3 doorRib{0.24f, 0.25f, 0.28f};
constexpr glm::vec3 hazardYellow{0.95f, 0.72f, 0.05f};
constexpr glm::vec3 hazardBlack{0.03f, 0.03f, 0.03f};
constexpr glm::vec3 wood{0.36f, 0.22f, 0.11f};
constexpr glm::vec3 pegboard{0.42f, 0.3f, 0.18f};
constexpr glm::vec3 chestRed{0.72f, 0.06f, 0.05f};
constexpr glm::vec3 chrome{0.8f, 0.81f, 0.85f};
constexpr glm::vec3 rubber{0.03f, 0.03f, 0.03f};
constexpr glm::vec3 tyreWall{0.07f, 0.07f, 0.075f};
constexpr glm::vec3 handleBlue{0.1f, 0.3f, 0.85f};
constexpr glm::vec3 oilCan{0.1f, 0.5f, 0.2f};
constexpr glm::vec3 turntable{0.11f, 0.11f, 0.12f};
constexpr glm::vec3 turntableTop{0.2f, 0.2f, 0.22f};
constexpr glm::vec3 stripWhite{0.95f, 0.97f, 1.0f};
constexpr glm::vec3 ringCyan{0.15f, 0.9f, 1.0f};
constexpr glm::vec3 neonPink{1.0f, 0.2f, 0.65f};
constexpr glm::vec3 lens{1.0f, 0.95f, 0.85f};
}  // namespace tone

struct Garage {
    Garage(engine::World& w, engine::GameObject& r) : world(w), root(r) {}
    engine::World& world;
    engine::GameObject& root;
    look::Shapes shapes = look::Shapes::make();
    std::shared_ptr<engine::Mesh> round = engine::shapes::cylinder(0.5f, 1.0f, 48);  // the turntable: close up, it must read round
    look::Palette palette;      // the lit room
    look::Palette glowPalette;  // what lights itself
    look::ShapeBatch lit, glowing;
    // Their textures are the palettes', put on once every swatch is in (finish()).
    engine::MaterialPtr litMaterial = std::make_shared<engine::Material>();
    engine::MaterialPtr glowMaterial = look::colourMaterial(glm::vec3(1.0f), false);
    engine::MaterialPtr shineMaterial = look::colourMaterial(glm::vec3(1.0f), false);

    void finish() {
        lit.emit(world, root, "garageRoom", litMaterial);
        glowing.emit(world, root, "garageGlow", glowMaterial);
        litMaterial->texture = palette.texture();
        glowMaterial->texture = glowPalette.texture();
        shineMaterial->texture = glowMaterial->texture;
    }

    void box(glm::vec3 at, glm::vec3 size, glm::vec3 colour, glm::vec3 euler = glm::vec3(0.0f)) {
        lit.add(*shapes.box, placed(at, euler, size), palette.uv(colour));
    }
    // Upright round things: tyres lying flat, cans, the turntable.
    void drum(glm::vec3 at, float diameter, float height, glm::vec3 colour, look::ShapeBatch* into = nullptr) {
        (into ? *into : lit).add(*shapes.cylinder, placed(at, glm::vec3(0.0f), {diameter, height, diameter}), palette.uv(colour));
    }
    void glow(glm::vec3 at, glm::vec3 size, glm::vec3 colour, glm::vec3 euler = glm::vec3(0.0f)) {
        glowing.add(*shapes.box, placed(at, euler, size), glowPalette.uv(colour));
    }
    // A bar from one point to another (tools on the board).
    void bar(glm::vec3 from, glm::vec3 to, float thickness, glm::vec3 colour) {
        const glm::vec3 along = to - from;
        const float length = glm::length(along);
        const glm::mat4 turn = glm::mat4_cast(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), along / length));
        lit.add(*shapes.cylinder, placed((from + to) * 0.5f) * turn * placed({}, {}, {thickness, length, thickness}),
                palette.uv(colour));
    }
    engine::GameObject& point(const char* name, glm::vec3 at, glm::vec3 colour, float intensity, float range,
                              float glowSize = 0.0f) {
        engine::GameObject& object = world.createObject(name, &root);
        object.transform().setLocalPosition(at);
        auto& light = object.addComponent<engine::Light>(engine::Light::Type::Point);
        light.colour = colour;
        light.intensity = intensity;
        light.range = range;
        light.glowSize = glowSize;
        return object;
    }
};

// Dark tiles, half a metre, with thin grout and a faint sheen that varies tile to tile, so the
// lights' highlights slide over something that reads as a polished floor.
engine::TexturePtr floorTiles() {
    constexpr int kSide = 64, kTile = 32;
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    engine::Random random(23);
    float shade[2][2];
    for (auto& row : shade) {
        for (float& tile : row) tile = 0.055f + 0.02f * random.value01();
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool grout = (x % kTile) == 0 || (y % kTile) == 0;
            const float grain = 0.006f * random.value01();
            float v = grout ? 0.02f : shade[y / kTile][x / kTile] + grain;
            std::uint8_t* p = pixels.data() + (y * kSide + x) * 4;
            p[0] = static_cast<std::uint8_t>(v * 255.0f);
            p[1] = static_cast<std::uint8_t>(v * 255.0f);
            p[2] = static_cast<std::uint8_t>(std::min(1.0f, v * 1.15f) * 255.0f);
            p[3] = 255;
        }
    }
    return std::make_shared<engine::Texture>(kSide, kSide, std::move(pixels));
}

void addFloor(Garage& g) {
    look::ShapeBatch floor;
    constexpr float kTileRepeat = 1.0f;  // metres a texture repeat (two tiles)
    floor.addFlat({kLeft, kFront}, {kRight, kBack}, 0.0f, {kLeft / kTileRepeat, kFront / kTileRepeat},
                  {kRight / kTileRepeat, kBack / kTileRepeat});
    auto material = std::make_shared<engine::Material>(glm::vec4(1.6f, 1.6f, 1.6f, 1.0f));
    material->texture = floorTiles();
    floor.emit(g.world, g.root, "garageFloor", material);

    // The neon and the light strips seen in the polish: faint streaks on the floor under them.
    look::ShapeBatch shine;
    shine.addFlat({-1.9f, 4.2f}, {1.5f, 7.3f}, 0.004f, g.glowPalette.uv(tone::neonPink), g.glowPalette.uv(tone::neonPink));
    for (const float x : {-3.0f, 3.2f}) {
        shine.addFlat({x - 0.18f, kFront + 1.0f}, {x + 0.18f, kBack - 0.5f}, 0.004f, g.glowPalette.uv(tone::stripWhite),
                      g.glowPalette.uv(tone::stripWhite));
    }
    g.shineMaterial->opacity = 0.08f;
    shine.emit(g.world, g.root, "floorShine", g.shineMaterial);
    // The painted bay in front of the roller door: yellow and black hazard bars.
    for (int bar = 0; bar < 14; ++bar) {
        const float x = kDoorLeft + 0.3f * static_cast<float>(bar) + 0.15f;
        g.box({x, 0.003f, kBack - 0.45f}, {0.3f, 0.006f, 0.35f}, bar % 2 == 0 ? tone::hazardYellow : tone::hazardBlack);
    }
}

void addWalls(Garage& g) {
    const float width = kRight - kLeft, depth = kBack - kFront;
    const float midX = (kLeft + kRight) * 0.5f, midZ = (kFront + kBack) * 0.5f;
    // The back wall round the door opening, the side walls, the front wall behind the camera.
    g.box({(kLeft + kDoorLeft) * 0.5f, kCeiling * 0.5f, kBack + 0.1f}, {kDoorLeft - kLeft, kCeiling, 0.2f}, tone::wall);
    g.box({(kDoorRight + kRight) * 0.5f, kCeiling * 0.5f, kBack + 0.1f}, {kRight - kDoorRight, kCeiling, 0.2f}, tone::wall);
    g.box({(kDoorLeft + kDoorRight) * 0.5f, (kDoorTop + kCeiling) * 0.5f, kBack + 0.1f},
          {kDoorRight - kDoorLeft, kCeiling - kDoorTop, 0.2f}, tone::wall);
    for (const float x : {kLeft - 0.1f, kRight + 0.1f}) g.box({x, kCeiling * 0.5f, midZ}, {0.2f, kCeiling, depth}, tone::wall);
    g.box({midX, kCeiling * 0.5f, kFront - 0.1f}, {width, kCeiling, 0.2f}, tone::wall);
    g.box({midX, kCeiling + 0.1f, midZ}, {width + 0.4f, 0.2f, depth + 0.4f}, tone::ceiling);
    // A darker band along the foot of the walls, and a skirting of steel.
    g.box({(kLeft + kDoorLeft) * 0.5f, 0.5f, kBack - 0.005f}, {kDoorLeft - kLeft, 1.0f, 0.01f}, tone::wallLow);
    g.box({(kDoorRight + kRight) * 0.5f, 0.5f, kBack - 0.005f}, {kRight - kDoorRight, 1.0f, 0.01f}, tone::wallLow);
    for (const float x : {kLeft + 0.005f, kRight - 0.005f}) g.box({x, 0.5f, midZ}, {0.01f, 1.0f, depth}, tone::wallLow);
    // Steel columns in the corners and either side of the door.
    for (const float x : {kLeft + 0.15f, kRight - 0.15f, kDoorLeft - 0.15f, kDoorRight + 0.15f}) {
        g.box({x, kCeiling * 0.5f, kBack - 0.15f}, {0.3f, kCeiling, 0.3f}, tone::darkSteel);
    }
}

// The roller door: ribbed slats in the opening, the drum's box over it, a handle low down.
void addRollerDoor(Garage& g) {
    const float width = kDoorRight - kDoorLeft, middle = (kDoorLeft + kDoorRight) * 0.5f;
    g.box({middle, kDoorTop * 0.5f, kBack + 0.12f}, {width, kDoorTop, 0.04f}, tone::door);
    for (float y = 0.15f; y < kDoorTop; y += 0.15f) {
        g.box({middle, y, kBack + 0.09f}, {width - 0.02f, 0.035f, 0.03f}, tone::doorRib);
    }
    g.box({middle, kDoorTop + 0.12f, kBack - 0.05f}, {width + 0.3f, 0.24f, 0.3f}, tone::darkSteel);
    g.box({middle, 0.05f, kBack + 0.06f}, {width, 0.1f, 0.06f}, tone::darkSteel);  // the bottom bar
    g.box({middle, 0.55f, kBack + 0.04f}, {0.4f, 0.06f, 0.06f}, tone::chrome);
}

// The neon "GASPOL GARAGE" over the door, tubes round it, and the light it throws. It hangs low
// enough that the banner across the top of the screen leaves it in view.
void addNeonSign(Garage& g, const engine::TexturePtr& words) {
    const glm::vec3 at{-0.2f, kDoorTop + 0.62f, kBack - 0.04f};
    const glm::vec2 size{3.5f, 0.7f};
    look::ShapeBatch sign;
    // Row 0 of the stacked signs: the name.
    sign.add(*g.shapes.panel, placed(at, glm::vec3(0.0f), {size.x, size.y, 1.0f}));
    sign.scaleUv(0, {1.0f, 1.0f / kSignRows}, {0.0f, 0.0f});
    auto material = std::make_shared<engine::Material>(glm::vec4(1.0f));
    material->texture = words;
    material->lit = false;
    sign.emit(g.world, g.root, "neonSign", material);
    // The tube round it.
    const float half = size.x * 0.5f + 0.08f, high = size.y * 0.5f + 0.08f;
    g.glow({at.x, at.y + high, at.z - 0.02f}, {2.0f * half, 0.04f, 0.04f}, tone::neonPink);
    g.glow({at.x, at.y - high, at.z - 0.02f}, {2.0f * half, 0.04f, 0.04f}, tone::neonPink);
    g.glow({at.x - half, at.y, at.z - 0.02f}, {0.04f, 2.0f * high, 0.04f}, tone::neonPink);
    g.glow({at.x + half, at.y, at.z - 0.02f}, {0.04f, 2.0f * high, 0.04f}, tone::neonPink);
    g.point("neonLight", {at.x, at.y - 0.2f, at.z - 0.8f}, tone::neonPink, 1.4f, 6.5f);
}

// Posters on the back wall: rows 1 and 2 of the stacked signs.
void addPosters(Garage& g, const engine::TexturePtr& words) {
    struct Poster {
        glm::vec3 at;
        float yaw;
        int row;
    };
    const Poster posters[] = {
        {{-4.1f, 2.85f, kBack - 0.03f}, 0.0f, 1},
        {{3.1f, 2.05f, kBack - 0.03f}, 0.0f, 2},
    };
    look::ShapeBatch batch;
    for (const Poster& poster : posters) {
        const std::size_t first = batch.vertexCount();
        batch.add(*g.shapes.panel, placed(poster.at, {0.0f, poster.yaw, 0.0f}, {1.3f, 0.65f, 1.0f}));
        batch.scaleUv(first, {1.0f, 1.0f / kSignRows}, {0.0f, static_cast<float>(poster.row) / kSignRows});
        // A dark frame behind it.
        g.box(poster.at + glm::vec3(poster.yaw == 0.0f ? 0.0f : -0.01f, 0.0f, poster.yaw == 0.0f ? 0.01f : 0.0f),
              poster.yaw == 0.0f ? glm::vec3(1.4f, 0.75f, 0.01f) : glm::vec3(0.01f, 0.75f, 1.4f), tone::hazardBlack);
    }
    auto material = std::make_shared<engine::Material>(glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
    material->texture = words;
    batch.emit(g.world, g.root, "posters", material);
}

// Light strips along the ceiling and over the back wall, and the truss with the two spotlights
// aimed at the turntable.
void addCeilingLights(Garage& g) {
    for (const float x : {-3.0f, 3.2f}) {
        for (float z = kFront + 1.5f; z < kBack - 0.8f; z += 2.6f) {
            g.box({x, kCeiling - 0.04f, z}, {0.22f, 0.08f, 2.1f}, tone::darkSteel);
            g.glow({x, kCeiling - 0.09f, z}, {0.14f, 0.02f, 2.0f}, tone::stripWhite);
        }
    }
    g.glow({0.0f, kCeiling - 0.12f, kBack - 0.05f}, {kRight - kLeft - 0.8f, 0.05f, 0.05f}, tone::stripWhite);
    // The truss across the room over the turntable.
    for (const float y : {3.45f, 3.75f}) g.box({0.0f, y, -0.2f}, {kRight - kLeft, 0.06f, 0.06f}, tone::darkSteel);
    for (float x = kLeft + 0.3f; x < kRight; x += 0.6f) g.box({x, 3.6f, -0.2f}, {0.04f, 0.3f, 0.04f}, tone::darkSteel);
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 housing{1.0f * side, 3.25f, -0.2f};
        g.box(housing + glm::vec3(0.0f, 0.16f, 0.0f), {0.05f, 0.3f, 0.05f}, tone::darkSteel);
        g.drum(housing, 0.3f, 0.34f, tone::darkSteel);
        g.glow(housing - glm::vec3(0.0f, 0.18f, 0.0f), {0.2f, 0.02f, 0.2f}, tone::lens);
    }
    g.point("spotLeft", {-0.9f, 3.0f, -0.3f}, {1.0f, 0.92f, 0.8f}, 2.4f, 7.0f, 0.5f);
    g.point("spotRight", {0.9f, 3.0f, -0.3f}, {1.0f, 0.92f, 0.8f}, 2.4f, 7.0f, 0.5f);
    g.point("frontFill", {1.6f, 2.6f, -3.2f}, {0.85f, 0.88f, 1.0f}, 1.1f, 8.0f);
    g.point("backFill", {4.2f, 3.4f, 4.5f}, {0.45f, 0.55f, 1.0f}, 1.2f, 8.0f);
    engine::GameObject& sun = g.world.createObject("garageCeilingLight", &g.root);
    sun.transform().setLocalEulerAngles({65.0f, 25.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>(engine::Light::Type::Directional);
    light.colour = {0.6f, 0.65f, 0.8f};
    light.intensity = 0.3f;
}

// The workbench left of the door, with a pegboard of tools over it and a lamp; a red roll cab
// right of the door.
void addWorkshop(Garage& g) {
    const float benchLeft = -6.1f, benchRight = -2.9f, benchZ = kBack - 0.45f;
    const float benchMiddle = (benchLeft + benchRight) * 0.5f, benchWidth = benchRight - benchLeft;
    g.box({benchMiddle, 0.9f, benchZ}, {benchWidth, 0.06f, 0.8f}, tone::wood);
    for (const float x : {benchLeft + 0.08f, benchRight - 0.08f}) {
        for (const float dz : {-0.33f, 0.33f}) g.box({x, 0.45f, benchZ + dz}, {0.06f, 0.9f, 0.06f}, tone::darkSteel);
    }
    g.box({benchMiddle, 0.2f, benchZ}, {benchWidth - 0.1f, 0.03f, 0.7f}, tone::darkSteel);  // the shelf under it
    g.box({benchLeft + 0.5f, 1.05f, benchZ}, {0.3f, 0.24f, 0.2f}, tone::handleBlue);      // a vice
    g.drum({benchLeft + 1.3f, 1.05f, benchZ + 0.1f}, 0.14f, 0.24f, tone::oilCan);
    g.drum({benchLeft + 1.5f, 1.03f, benchZ + 0.05f}, 0.12f, 0.2f, tone::chestRed);
    g.box({benchLeft + 2.3f, 0.98f, benchZ}, {0.5f, 0.1f, 0.3f}, tone::chestRed);        // a toolbox
    // Oil and parts boxes on the shelf.
    for (int i = 0; i < 5; ++i) {
        g.box({benchLeft + 0.4f + 0.6f * static_cast<float>(i), 0.34f, benchZ}, {0.4f, 0.25f, 0.4f},
              i % 2 == 0 ? tone::wood * 0.8f : tone::steel);
    }
    // The pegboard with spanners, screwdrivers and a hammer.
    g.box({benchMiddle, 1.65f, kBack - 0.04f}, {benchWidth, 1.2f, 0.03f}, tone::pegboard);
    for (int i = 0; i < 8; ++i) {
        const float x = benchLeft + 0.3f + 0.22f * static_cast<float>(i);
        const float length = 0.22f + 0.03f * static_cast<float>(i);
        g.bar({x, 2.15f, kBack - 0.07f}, {x, 2.15f - length, kBack - 0.07f}, 0.035f, tone::chrome);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = benchLeft + 2.2f + 0.2f * static_cast<float>(i);
        g.bar({x, 2.1f, kBack - 0.08f}, {x, 1.92f, kBack - 0.08f}, 0.05f, i % 2 == 0 ? tone::chestRed : tone::handleBlue);
        g.bar({x, 1.92f, kBack - 0.08f}, {x, 1.75f, kBack - 0.08f}, 0.015f, tone::chrome);
    }
    g.bar({benchLeft + 0.5f, 1.35f, kBack - 0.08f}, {benchLeft + 1.2f, 1.35f, kBack - 0.08f}, 0.05f, tone::wood);
    g.box({benchLeft + 1.25f, 1.35f, kBack - 0.08f}, {0.1f, 0.16f, 0.07f}, tone::darkSteel);
    g.box({benchLeft + 1.9f, 1.4f, kBack - 0.07f}, {0.05f, 0.5f, 0.03f}, tone::chrome);  // a ruler
    // The lamp over the bench.
    g.box({benchMiddle, 2.42f, benchZ - 0.1f}, {1.6f, 0.06f, 0.16f}, tone::darkSteel);
    g.glow({benchMiddle, 2.38f, benchZ - 0.1f}, {1.5f, 0.02f, 0.1f}, tone::lens);
    g.point("benchLamp", {benchMiddle, 2.0f, benchZ - 0.5f}, {1.0f, 0.85f, 0.6f}, 1.3f, 4.5f);

    // The roll cab: drawers with chrome handles, a tray on top.
    const glm::vec3 cab{2.9f, 0.0f, kBack - 0.45f};
    g.box(cab + glm::vec3(0.0f, 0.5f, 0.0f), {0.9f, 0.95f, 0.5f}, tone::chestRed);
    for (int drawer = 0; drawer < 5; ++drawer) {
        const float y = 0.18f + 0.17f * static_cast<float>(drawer);
        g.box(cab + glm::vec3(0.0f, y, -0.26f), {0.84f, 0.012f, 0.02f}, tone::hazardBlack);
        g.box(cab + glm::vec3(0.0f, y + 0.08f, -0.27f), {0.5f, 0.025f, 0.03f}, tone::chrome);
    }
    g.box(cab + glm::vec3(0.0f, 1.0f, 0.0f), {0.92f, 0.05f, 0.52f}, tone::darkSteel);
    for (const float dx : {-0.38f, 0.38f}) g.drum(cab + glm::vec3(dx, 0.03f, -0.18f), 0.07f, 0.06f, tone::hazardBlack);
    // An engine stand next to it, empty, and a jack.
    g.box({1.9f + 2.1f, 0.35f, kBack - 0.7f}, {0.06f, 0.7f, 0.06f}, tone::chestRed);
    g.box({1.9f + 2.1f, 0.03f, kBack - 0.7f}, {0.6f, 0.06f, 0.06f}, tone::chestRed);
}

// Tyres in stacks: right of the roll cab against the back wall, and a stack near the front on
// the left, framing the picture.
void addTyreStacks(Garage& g) {
    const glm::vec3 stacks[] = {{4.6f, 0.0f, kBack - 0.6f}, {5.5f, 0.0f, kBack - 0.9f}, {-5.4f, 0.0f, 1.4f},
                                {5.6f, 0.0f, 3.2f}};
    const int heights[] = {5, 3, 4, 2};
    for (std::size_t s = 0; s < std::size(stacks); ++s) {
        for (int t = 0; t < heights[s]; ++t) {
            const glm::vec3 at = stacks[s] + glm::vec3(0.02f * static_cast<float>(t % 2), 0.11f + 0.21f * static_cast<float>(t), 0.0f);
            g.drum(at, 0.64f, 0.2f, tone::rubber);
            g.drum(at, 0.4f, 0.205f, tone::tyreWall);  // the bead, a shade lighter
        }
    }
    // Two tyres leaning on the wall.
    for (int i = 0; i < 2; ++i) {
        g.lit.add(*g.shapes.cylinder,
                  placed({-5.9f + 0.25f * static_cast<float>(i), 0.33f, 3.0f + 0.5f * static_cast<float>(i)},
                         {0.0f, 0.0f, 75.0f}, {0.64f, 0.2f, 0.64f}),
                  g.palette.uv(tone::rubber));
    }
}

// The turntable: a low dark disc with a brushed top and markers on its rim (so its turning
// shows), standing in a ring of cyan light, and the light the ring throws up at the model.
engine::GameObject& addTurntable(Garage& g) {
    const float ring = 2.0f * (kTurntableRadius + 0.14f), halo = 2.0f * kTurntableRadius + 0.9f;
    look::ShapeBatch light;
    light.add(*g.round, placed({0.0f, 0.002f, 0.0f}, glm::vec3(0.0f), {halo, 0.004f, halo}),
              g.glowPalette.uv(tone::ringCyan * 0.22f));
    light.add(*g.round, placed({0.0f, 0.01f, 0.0f}, glm::vec3(0.0f), {ring, 0.02f, ring}), g.glowPalette.uv(tone::ringCyan));
    light.add(*g.round,
              placed({0.0f, kTurntableHeight - 0.05f, 0.0f}, glm::vec3(0.0f),
                     {2.0f * kTurntableRadius + 0.02f, 0.025f, 2.0f * kTurntableRadius + 0.02f}),
              g.glowPalette.uv(tone::ringCyan));
    light.emit(g.world, g.root, "turntableRing", g.glowMaterial);

    engine::GameObject& table = g.world.createObject("turntable", &g.root);
    look::ShapeBatch disc;
    disc.add(*g.round, placed({0.0f, kTurntableHeight * 0.5f - 0.01f, 0.0f}, glm::vec3(0.0f),
                              {2.0f * kTurntableRadius, kTurntableHeight - 0.02f, 2.0f * kTurntableRadius}),
             g.palette.uv(tone::turntable));
    disc.add(*g.round, placed({0.0f, kTurntableHeight - 0.01f, 0.0f}, glm::vec3(0.0f),
                              {2.0f * kTurntableRadius - 0.12f, 0.02f, 2.0f * kTurntableRadius - 0.12f}),
             g.palette.uv(tone::turntableTop));
    disc.add(*g.shapes.cylinder, placed({0.0f, kTurntableHeight - 0.005f, 0.0f}, glm::vec3(0.0f), {0.9f, 0.02f, 0.9f}),
             g.palette.uv(tone::steel));
    for (int marker = 0; marker < 12; ++marker) {
        const float angle = 30.0f * static_cast<float>(marker);
        const glm::vec3 at = engine::Transform::fromEuler({0.0f, angle, 0.0f}) *
                             glm::vec3(0.0f, kTurntableHeight, kTurntableRadius - 0.18f);
        disc.add(*g.shapes.box, placed(at, {0.0f, angle, 0.0f}, {0.06f, 0.012f, 0.22f}), g.palette.uv(tone::chrome));
    }
    disc.emit(g.world, table, "turntableDisc", g.litMaterial);
    g.point("ringLight", {0.0f, 0.35f, -0.6f}, tone::ringCyan, 0.9f, 3.2f);
    return table;
}

engine::GameObject& addCamera(engine::World& world, engine::GameObject& root) {
    engine::GameObject& eye = world.createObject("showroomCamera", &root);
    eye.transform().setLocalPosition({1.45f, 2.0f, -5.0f});
    eye.transform().setLocalEulerAngles({13.0f, -3.0f, 0.0f});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.fieldOfView = 42.0f;
    camera.nearClip = 0.1f;
    camera.farClip = 60.0f;
    return eye;
}

}  // namespace

ShowroomStage addShowroomLook(engine::World& world) {
    ShowroomStage stage;
    if (engine::GameObject* built = world.find("showroomLook").get()) {
        stage.root = built;
        auto child = [built](const char* name) -> engine::GameObject* {
            engine::Transform* found = built->transform().find(name);
            return found != nullptr ? &found->gameObject() : nullptr;
        };
        stage.turntable = child("turntable");
        stage.camera = child("showroomCamera");
        return stage;
    }
    engine::GameObject& root = world.createObject("showroomLook");
    Garage g(world, root);
    // The signs share one texture: the neon name, then three posters.
    const std::vector<std::string_view> words = {"GASPOL GARAGE", "OLI MESIN", "BALAP LIAR"};
    const auto signs = look::bannerStack(words, {0.03f, 0.02f, 0.06f}, {1.0f, 0.35f, 0.8f}, {0.2f, 0.85f, 1.0f});
    addFloor(g);
    addWalls(g);
    addRollerDoor(g);
    addNeonSign(g, signs);
    addPosters(g, signs);
    addCeilingLights(g);
    addWorkshop(g);
    addTyreStacks(g);
    engine::GameObject& table = addTurntable(g);
    g.finish();
    stage.root = &root;
    stage.turntable = &table;
    stage.camera = &addCamera(world, root);
    return stage;
}

}  // namespace game
