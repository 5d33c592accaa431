// The street road's look. See street_look.h. Everything is laid along the road's plan
// (street_route.h): the pieces are placed by their distance along the road and across it, and
// the batches are cut by the distance along, so each mesh covers one stretch of road.
#include "game/content/street_look.h"

#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/look_kit.h"
#include "game/content/look_textures.h"
#include "game/content/street_route.h"

namespace game {

namespace {

using look::placed;
using street::RoadPlace;
using street::StreetRoute;

constexpr float kStretch = 60.0f;        // metres of road per near batch
constexpr float kFarStretch = 150.0f;    // per batch of big, far things (buildings)
constexpr float kRibbonStep = 5.0f;      // metres of road per ribbon quad
constexpr float kAsphaltRepeat = 12.0f;  // metres of road per asphalt texture
constexpr float kLampSpacing = 40.0f;    // between street lights on one side
constexpr float kLampHeight = 8.0f;
constexpr float kRailPostSpacing = 4.0f;
constexpr float kPaintLift = 0.012f;     // above the asphalt: no fighting with it
constexpr unsigned kSeed = 31;

namespace colour {
constexpr glm::vec3 pavement{0.3f, 0.29f, 0.28f};
constexpr glm::vec3 kerbLight{0.82f, 0.82f, 0.8f};
constexpr glm::vec3 kerbDark{0.08f, 0.08f, 0.08f};
constexpr glm::vec3 ground{0.06f, 0.06f, 0.07f};
constexpr glm::vec3 steel{0.42f, 0.44f, 0.47f};
constexpr glm::vec3 darkSteel{0.16f, 0.17f, 0.19f};
constexpr glm::vec3 roof{0.05f, 0.05f, 0.06f};
constexpr glm::vec3 lampLens{1.0f, 0.86f, 0.58f};
constexpr glm::vec3 lampLight{1.0f, 0.78f, 0.5f};
constexpr glm::vec3 roofRed{1.0f, 0.12f, 0.08f};
constexpr glm::vec3 paint{0.92f, 0.92f, 0.9f};
constexpr glm::vec3 bumpYellow{0.9f, 0.72f, 0.05f};
}  // namespace colour

constexpr glm::vec3 kNeon[] = {{1.0f, 0.2f, 0.6f}, {0.2f, 0.9f, 1.0f}, {1.0f, 0.8f, 0.2f}, {0.4f, 1.0f, 0.35f}, {0.7f, 0.35f, 1.0f}};

float yawOf(const glm::vec3& ahead) { return glm::degrees(std::atan2(ahead.x, ahead.z)); }

// A quad a b c d (a and b at one end, c and d at the other) facing `outward`.
void addQuad(engine::Mesh& mesh, const glm::vec3 (&corner)[4], const glm::vec2 (&uv)[4], const glm::vec3& outward) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) mesh.vertices.push_back({corner[i], outward, uv[i]});
    const auto facing = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 normal = glm::cross(corner[b - first] - corner[a - first], corner[c - first] - corner[a - first]);
        if (glm::dot(normal, outward) >= 0.0f) {
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        } else {
            mesh.indices.insert(mesh.indices.end(), {a, c, b});
        }
    };
    facing(first, first + 1, first + 2);
    facing(first + 1, first + 3, first + 2);
}

struct Scenery {
    engine::World& world;
    engine::GameObject& root;
    const StreetRoute& road = StreetRoute::get();
    engine::Random random{kSeed};
    look::Shapes shapes = look::Shapes::make();
    look::Palette palette, glowPalette;
    look::StretchBatches lit{kStretch};
    look::StretchBatches glowing{kFarStretch};
    look::StretchBatches asphalt{kStretch};
    look::StretchBatches windows{kFarStretch};

    Scenery(engine::World& w, engine::GameObject& r) : world(w), root(r) {}

    // A box at a place on the road, turned with it (and by `yaw` more).
    void box(RoadPlace place, float up, glm::vec3 size, glm::vec3 tint, float yaw = 0.0f) {
        lit.at(place.along, place.across)
            .add(*shapes.box, placed(road.toWorld(place, up), {0.0f, yawOf(road.frame(place.along).ahead) + yaw, 0.0f}, size),
                 palette.uv(tint));
    }
    void glow(RoadPlace place, float up, const engine::Mesh& shape, glm::vec3 size, glm::vec3 tint) {
        glowing.at(place.along, place.across)
            .add(shape, placed(road.toWorld(place, up), {0.0f, yawOf(road.frame(place.along).ahead), 0.0f}, size),
                 glowPalette.uv(tint));
    }
    // A band of the cross-section from `inner` to `outer` across at `height`, on one side
    // (`side` ±1), in one colour or, with `alternate`, in blocks of two colours.
    void band(float inner, float outer, float height, float side, glm::vec3 tint, const glm::vec3* alternate = nullptr,
              float block = 0.0f) {
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        const float step = alternate != nullptr ? block : kRibbonStep;
        int index = 0;
        for (float along = 0.0f; along < road.length(); along += step, ++index) {
            const float next = std::min(along + step, road.length());
            const glm::vec2 swatch = palette.uv(alternate != nullptr && index % 2 == 1 ? *alternate : tint);
            const glm::vec3 corner[4] = {road.toWorld({along, inner * side}, height), road.toWorld({along, outer * side}, height),
                                         road.toWorld({next, inner * side}, height), road.toWorld({next, outer * side}, height)};
            const glm::vec2 uv[4] = {swatch, swatch, swatch, swatch};
            addQuad(*lit.at(along, side).mesh(), corner, uv, up);
        }
    }
};

// The asphalt with its painted lines: the edges and the two lines between the traffic lanes
// and the middle, where the riders run.
void addAsphalt(Scenery& s) {
    const float half = street::kRoadHalfWidth;
    auto material = std::make_shared<engine::Material>();
    material->texture = look::stripAsphalt(half, {-8.6f, -3.0f, 3.0f, 8.6f}, {-5.0f, 0.0f, 5.0f});
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (float along = 0.0f; along < s.road.length(); along += kRibbonStep) {
        const float next = std::min(along + kRibbonStep, s.road.length());
        const glm::vec3 corner[4] = {s.road.toWorld({along, -half}), s.road.toWorld({along, half}),
                                     s.road.toWorld({next, -half}), s.road.toWorld({next, half})};
        const glm::vec2 uv[4] = {{0.0f, along / kAsphaltRepeat}, {1.0f, along / kAsphaltRepeat},
                                 {0.0f, next / kAsphaltRepeat}, {1.0f, next / kAsphaltRepeat}};
        addQuad(*s.asphalt.at(along).mesh(), corner, uv, up);
    }
    s.asphalt.emit(s.world, s.root, "road", material);
    // The start line in front of the spawn lanes, and the chequered finish.
    const glm::vec2 white = s.palette.uv(colour::paint);
    const StreetRoute& road = s.road;
    const float start = road.placeOf({0.0f, 0.0f, 482.0f}).along;
    {
        const glm::vec3 corner[4] = {road.toWorld({start, -half}, kPaintLift), road.toWorld({start, half}, kPaintLift),
                                     road.toWorld({start + 0.4f, -half}, kPaintLift),
                                     road.toWorld({start + 0.4f, half}, kPaintLift)};
        const glm::vec2 uv[4] = {white, white, white, white};
        addQuad(*s.lit.at(start).mesh(), corner, uv, up);
    }
    // The speed bumps where the road's obstacles end, in yellow and black.
    for (const street::DisturbanceSite& site : street::kDisturbanceSites) {
        for (float across = -half; across < half; across += 1.0f) {
            s.box({site.endAlong, across + 0.5f}, 0.0f, {1.0f, 0.2f, 1.0f},
                  static_cast<int>(across + half) % 2 == 0 ? colour::bumpYellow : colour::kerbDark);
        }
    }
    look::ShapeBatch finish;
    const float line = street::finishAlong();
    constexpr float kSquare = 0.5f;
    const glm::vec3 corner[4] = {road.toWorld({line - kSquare, -half}, kPaintLift), road.toWorld({line - kSquare, half}, kPaintLift),
                                 road.toWorld({line + kSquare, -half}, kPaintLift), road.toWorld({line + kSquare, half}, kPaintLift)};
    const glm::vec2 uv[4] = {{0.0f, 0.0f}, {half / kSquare, 0.0f}, {0.0f, 1.0f}, {half / kSquare, 1.0f}};
    addQuad(*finish.mesh(), corner, uv, up);
    auto chequered = std::make_shared<engine::Material>();
    chequered->texture = look::chequer(2, 2);
    finish.emit(s.world, s.root, "finishPaint", chequered);
}

// The finish gantry: two posts on the pavements, a beam over the road and the word on a board
// facing the riders, its lower edge well above a rider's head.
void addFinishGantry(Scenery& s) {
    const float along = street::finishAlong();
    const float post = street::kRoadHalfWidth + street::kKerbWidth + 1.0f;
    constexpr float kBeam = 6.5f, kBoardHeight = 1.6f;
    for (const float side : {-1.0f, 1.0f}) {
        s.box({along, post * side}, kBeam * 0.5f, {0.4f, kBeam, 0.4f}, colour::steel);
    }
    s.box({along, 0.0f}, kBeam, {post * 2.0f + 0.4f, 0.35f, 0.35f}, colour::darkSteel);
    const float width = post * 2.0f - 1.0f;
    look::ShapeBatch board;
    const float yaw = yawOf(s.road.frame(along).ahead);
    board.add(*s.shapes.panel, placed(s.road.toWorld({along - 0.25f, 0.0f}, kBeam - 0.2f - kBoardHeight * 0.5f),
                                      {0.0f, yaw, 0.0f}, {width, kBoardHeight, 1.0f}));
    auto material = std::make_shared<engine::Material>(glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    material->texture = look::banner("FINISH", {0.05f, 0.05f, 0.06f}, {1.0f, 1.0f, 1.0f}, {0.9f, 0.1f, 0.1f},
                                     width / kBoardHeight);
    material->lit = false;
    board.emit(s.world, s.root, "finishBoard", material);
}

// Kerb stones in black and white blocks, the pavement behind them and the railing at its back.
void addKerbsAndRailings(Scenery& s) {
    const float kerb = street::kRoadHalfWidth, walk = kerb + street::kKerbWidth;
    const float edge = walk + street::kPavementWidth, height = street::kKerbHeight;
    for (const float side : {-1.0f, 1.0f}) {
        s.band(kerb, walk, height, side, colour::kerbLight, &colour::kerbDark, 2.0f);
        s.band(walk, edge, height, side, colour::pavement);
        // The kerb's face toward the road.
        for (float along = 0.0f; along < s.road.length(); along += kRibbonStep) {
            const float next = std::min(along + kRibbonStep, s.road.length());
            const glm::vec3 corner[4] = {s.road.toWorld({along, kerb * side}), s.road.toWorld({along, kerb * side}, height),
                                         s.road.toWorld({next, kerb * side}), s.road.toWorld({next, kerb * side}, height)};
            const glm::vec2 swatch = s.palette.uv(colour::kerbLight * 0.7f);
            const glm::vec2 uv[4] = {swatch, swatch, swatch, swatch};
            addQuad(*s.lit.at(along, side).mesh(), corner, uv, -s.road.frame(along).right * side);
        }
        for (float along = 0.0f; along < s.road.length(); along += kRailPostSpacing) {
            s.box({along, (edge - 0.1f) * side}, height + 0.55f, {0.1f, 1.1f, 0.1f}, colour::steel);
            s.box({along + kRailPostSpacing * 0.5f, (edge - 0.1f) * side}, height + street::kBarrierHeight - 0.1f,
                  {0.08f, 0.12f, kRailPostSpacing + 0.05f}, colour::steel);
            s.box({along + kRailPostSpacing * 0.5f, (edge - 0.1f) * side}, height + 0.6f,
                  {0.06f, 0.08f, kRailPostSpacing + 0.05f}, colour::darkSteel);
        }
    }
}

// Street lights on both sides, staggered, their heads over the road's edge.
void addStreetLights(Scenery& s) {
    const float pole = street::kRoadHalfWidth + street::kKerbWidth + 0.6f;
    int lamp = 0;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        for (float along = 10.0f + kLampSpacing * 0.5f * static_cast<float>(i); along < s.road.length(); along += kLampSpacing) {
            const float head = (pole - 2.2f) * side;
            s.lit.at(along, side).add(*s.shapes.pole, placed(s.road.toWorld({along, pole * side}, kLampHeight * 0.5f),
                                                             glm::vec3(0.0f), {0.22f, kLampHeight, 0.22f}),
                                      s.palette.uv(colour::steel));
            s.box({along, (pole + head * side) * 0.5f * side}, kLampHeight - 0.1f, {2.5f, 0.12f, 0.12f}, colour::steel);
            s.box({along, head}, kLampHeight - 0.22f, {0.8f, 0.2f, 0.42f}, colour::darkSteel);
            s.glow({along, head}, kLampHeight - 0.33f, *s.shapes.box, {0.66f, 0.04f, 0.32f}, colour::lampLens);
            engine::GameObject& bulb = s.world.createObject("streetLight" + std::to_string(lamp++), &s.root);
            bulb.transform().setPosition(s.road.toWorld({along, head}, kLampHeight - 0.6f));
            auto& light = bulb.addComponent<engine::Light>(engine::Light::Type::Point);
            light.colour = colour::lampLight;
            light.intensity = 1.8f;
            light.range = 28.0f;
            light.glowSize = 2.2f;
        }
    }
}

// One block: four window walls and a dark roof, turned to face the road, maybe a neon sign on
// its front and a red light on a tall roof.
void addBuilding(Scenery& s, RoadPlace place, glm::vec3 size, float side) {
    look::ShapeBatch& batch = s.windows.at(place.along, place.across);
    const glm::vec3 foot = s.road.toWorld(place);
    const float yaw = yawOf(s.road.frame(place.along).ahead);
    const glm::mat4 base = placed(foot, {0.0f, yaw, 0.0f});
    constexpr float kCellWidth = 3.2f, kCellHeight = 3.4f;
    const glm::vec2 offset(static_cast<float>(s.random.intExclusive(0, look::kWindowColumns)) / look::kWindowColumns,
                           static_cast<float>(s.random.intExclusive(0, look::kWindowRows)) / look::kWindowRows);
    // In the block's frame: x across (its width along x is `size.x`), z along the road.
    struct Wall {
        glm::vec3 at;
        float yaw, width;
    };
    const Wall walls[] = {{{0.0f, 0.0f, -size.z * 0.5f}, 0.0f, size.x},
                          {{0.0f, 0.0f, size.z * 0.5f}, 180.0f, size.x},
                          {{-size.x * 0.5f, 0.0f, 0.0f}, 90.0f, size.z},
                          {{size.x * 0.5f, 0.0f, 0.0f}, -90.0f, size.z}};
    for (const Wall& wall : walls) {
        const std::size_t first = batch.vertexCount();
        batch.add(*s.shapes.panel, base * placed(wall.at + glm::vec3(0.0f, size.y * 0.5f, 0.0f), {0.0f, wall.yaw, 0.0f},
                                                 {wall.width, size.y, 1.0f}));
        batch.scaleUv(first, {wall.width / (kCellWidth * look::kWindowColumns), size.y / (kCellHeight * look::kWindowRows)},
                      offset);
    }
    s.lit.at(place.along, place.across)
        .add(*s.shapes.box, base * placed({0.0f, size.y + 0.1f, 0.0f}, glm::vec3(0.0f), {size.x, 0.2f, size.z}),
             s.palette.uv(colour::roof));
    if (s.random.value01() < 0.35f) {
        const glm::vec3 neon = kNeon[s.random.intExclusive(0, static_cast<int>(std::size(kNeon)))];
        const float height = std::min(size.y - 2.0f, s.random.floatRange(4.0f, 12.0f));
        s.glowing.at(place.along, place.across)
            .add(*s.shapes.box, base * placed({-side * (size.x * 0.5f + 0.15f), height, 0.0f}, glm::vec3(0.0f),
                                              {0.2f, 1.2f, std::min(size.z * 0.7f, 9.0f)}),
                 s.glowPalette.uv(neon));
    }
    if (size.y > 35.0f) {
        s.glowing.at(place.along, place.across)
            .add(*s.shapes.box, base * placed({0.0f, size.y + 0.5f, 0.0f}, glm::vec3(0.0f), glm::vec3(0.6f)),
                 s.glowPalette.uv(colour::roofRed));
    }
}

// Two rows of blocks along each side, the far one taller, with gaps for side streets; and a
// row across each end, so the view down the road ends in the city.
void addCity(Scenery& s) {
    const float back = street::kRoadHalfWidth + street::kKerbWidth + street::kPavementWidth + 3.0f;
    for (const float side : {-1.0f, 1.0f}) {
        for (int row = 0; row < 2; ++row) {
            const float near = row == 0 ? back : back + 30.0f;
            for (float along = -40.0f; along < s.road.length() + 40.0f;) {
                const float width = s.random.floatRange(14.0f, 28.0f);
                const float depth = s.random.floatRange(12.0f, 22.0f);
                const float height = row == 0 ? s.random.floatRange(9.0f, 32.0f) : s.random.floatRange(24.0f, 75.0f);
                if (s.random.value01() > 0.1f) {
                    const float across = (near + depth * 0.5f + s.random.floatRange(0.0f, 4.0f)) * side;
                    addBuilding(s, {along + width * 0.5f, across}, {depth, height, width}, side);
                }
                along += width + s.random.floatRange(3.0f, 9.0f);
            }
        }
    }
    for (const float end : {-60.0f, s.road.length() + 60.0f}) {
        for (float across = -120.0f; across < 120.0f;) {
            const float width = s.random.floatRange(16.0f, 30.0f);
            addBuilding(s, {end, across + width * 0.5f}, {width, s.random.floatRange(18.0f, 60.0f), 18.0f}, 0.0f);
            across += width + s.random.floatRange(2.0f, 8.0f);
        }
    }
    auto material = std::make_shared<engine::Material>();
    material->texture = look::windowFronts(kSeed);
    material->lit = false;
    s.windows.emit(s.world, s.root, "city", material);
}

// The ground of the city under everything beyond the pavements, a little below the road.
void addGround(Scenery& s) {
    const float reach = 160.0f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec2 swatch = s.palette.uv(colour::ground);
    const glm::vec2 uv[4] = {swatch, swatch, swatch, swatch};
    const float inner = street::kRoadHalfWidth + street::kKerbWidth + street::kPavementWidth;
    for (const float side : {-1.0f, 1.0f}) {
        for (float along = -120.0f; along < s.road.length() + 120.0f; along += kStretch) {
            const float next = along + kStretch;
            const glm::vec3 corner[4] = {s.road.toWorld({along, inner * side}, -0.05f), s.road.toWorld({along, reach * side}, -0.05f),
                                         s.road.toWorld({next, inner * side}, -0.05f), s.road.toWorld({next, reach * side}, -0.05f)};
            addQuad(*s.lit.at(along, side).mesh(), corner, uv, up);
        }
    }
}

}  // namespace

void addStreetLook(engine::World& world) {
    if (world.find("streetLook")) return;  // the scene has its look already
    engine::GameObject& root = world.createObject("streetLook");
    Scenery scenery(world, root);
    addAsphalt(scenery);
    addKerbsAndRailings(scenery);
    addFinishGantry(scenery);
    addStreetLights(scenery);
    addCity(scenery);
    addGround(scenery);
    look::addMoon(scenery.world, scenery.root, scenery.shapes, scenery.road.toWorld({700.0f, -260.0f}, 330.0f));
    scenery.lit.emit(world, root, "scenery", scenery.palette.material(true));
    scenery.glowing.emit(world, root, "glow", scenery.glowPalette.material(false));
}

}  // namespace game
