// A night drag strip's scenery. See strip_look.h.
//
// What a frame costs on a software renderer decides the layout: every lit piece in a 60 m
// stretch of one side of the strip is one mesh (the palette carries the colours), the
// self-lit pieces (lamp lenses, neon, windows) one per 160 m; the crowd is two boxes a head;
// there is no ground under the city (the sky's ground colour is the same dark and costs far
// less to fill); and the lamps are spaced so that only a handful reach any stretch.
#include "game/content/strip_look.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/content/crowd.h"
#include "game/content/look_kit.h"
#include "game/content/look_textures.h"

namespace game::look {

namespace {

constexpr float kStretch = 60.0f;       // lit scenery: one mesh per stretch this long
constexpr float kFarStretch = 160.0f;   // self-lit scenery
constexpr float kAsphaltRepeat = 6.0f;  // metres along per repeat of the asphalt texture
constexpr float kRoadLift = 0.01f;      // the visible road over the physical one's surface
constexpr float kPaintLift = 0.025f;    // painted lines over the road
constexpr float kLampSpacing = 40.0f;   // per side; the sides are staggered by half of it
constexpr float kLampHeight = 9.0f;

namespace colour {
constexpr glm::vec3 concrete{0.34f, 0.33f, 0.32f};
constexpr glm::vec3 apron{0.16f, 0.16f, 0.17f};
constexpr glm::vec3 steel{0.22f, 0.23f, 0.25f};
constexpr glm::vec3 darkSteel{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 paint{0.92f, 0.92f, 0.9f};
constexpr glm::vec3 barrierRed{0.72f, 0.08f, 0.07f};
constexpr glm::vec3 barrierWhite{0.85f, 0.85f, 0.82f};
constexpr glm::vec3 lampLens{1.0f, 0.88f, 0.62f};
constexpr glm::vec3 lampLight{1.0f, 0.8f, 0.55f};
constexpr glm::vec3 roofRed{1.0f, 0.12f, 0.08f};
constexpr glm::vec3 gravel{0.36f, 0.31f, 0.24f};
constexpr glm::vec3 raked{0.3f, 0.26f, 0.2f};
constexpr glm::vec3 padBlue{0.1f, 0.24f, 0.62f};
constexpr glm::vec3 padWhite{0.86f, 0.87f, 0.9f};
constexpr glm::vec3 strap{0.05f, 0.05f, 0.06f};
}  // namespace colour

constexpr glm::vec3 kNeon[] = {{1.0f, 0.2f, 0.6f}, {0.2f, 0.9f, 1.0f}, {1.0f, 0.8f, 0.2f}, {0.4f, 1.0f, 0.35f}, {0.7f, 0.35f, 1.0f}};

float side(int index) { return index == 0 ? -1.0f : 1.0f; }

struct Scenery {
    engine::World& world;
    const StripLayout& layout;
    engine::GameObject& root;
    engine::Random random;
    Shapes shapes = Shapes::make();
    Palette palette;      // the lit pieces
    Palette glowPalette;  // the self-lit ones
    StretchBatches lit{kStretch};
    StretchBatches glowing{kFarStretch};
    StretchBatches road{kStretch};
    StretchBatches windows{kFarStretch};
    StretchBatches boards{kFarStretch};
    StretchBatches crowd{kStretch};
    CrowdAtlas atlas;
    float barrier = 0.0f;     // the barriers' middle, across
    float ground = 0.0f;      // the ground's height in the strip's frame
    float apronHalf = 0.0f;   // the walkable surface either side, across

    Scenery(engine::World& w, const StripLayout& l, engine::GameObject& r)
        : world(w), layout(l), root(r), random(l.seed), atlas(l.seed), barrier(barrierOffset(l)), ground(-l.groundBelow) {
        apronHalf = barrier + 16.0f;
    }

    void box(float along, glm::vec3 at, glm::vec3 size, glm::vec3 tint, glm::vec3 euler = glm::vec3(0.0f)) {
        lit.at(along, at.x).add(*shapes.box, placed(at, euler, size), palette.uv(tint));
    }
    void glow(float along, const engine::Mesh& shape, glm::vec3 at, glm::vec3 size, glm::vec3 tint) {
        glowing.at(along, at.x).add(shape, placed(at, glm::vec3(0.0f), size), glowPalette.uv(tint));
    }
};

// The walkable surface around the strip: the deck's top, or an apron on the ground, and the
// deck's sides down to the ground.
void addApron(Scenery& s) {
    const StripLayout& l = s.layout;
    const bool deck = l.groundBelow > 0.05f;
    const float left = deck ? l.deckLeft : -s.apronHalf, right = deck ? l.deckRight : s.apronHalf;
    const glm::vec2 swatch = s.palette.uv(deck ? colour::concrete * 0.6f : colour::apron);
    for (float z = l.fromAlong; z < l.toAlong; z += kStretch) {
        const float end = std::min(z + kStretch, l.toAlong);
        for (const auto& [x0, x1] : {std::pair{left, -l.halfWidth}, std::pair{l.halfWidth, right}}) {
            s.lit.at(z, x0).addFlat({x0, z}, {x1, end}, -0.005f, swatch, swatch);
        }
        if (deck) {
            // The deck's sides, seen from the city around it.
            const float height = l.groundBelow, middle = -height * 0.5f;
            s.box(z, {left - 0.25f, middle, (z + end) * 0.5f}, {0.5f, height, end - z}, colour::concrete);
            s.box(z, {right + 0.25f, middle, (z + end) * 0.5f}, {0.5f, height, end - z}, colour::concrete);
        }
    }
    if (deck) {
        for (const float z : {l.fromAlong, l.toAlong}) {
            s.box(z, {(left + right) * 0.5f, -l.groundBelow * 0.5f, z}, {right - left, l.groundBelow, 0.5f}, colour::concrete);
        }
    }
}

void addRoad(Scenery& s) {
    const StripLayout& l = s.layout;
    auto asphalt = std::make_shared<engine::Material>();
    asphalt->texture = stripAsphalt(l.halfWidth, l.lines, l.laneMiddles);
    const float paved = l.runOff ? l.runOff->fromAlong : l.toAlong;
    for (float z = l.fromAlong; z < paved; z += kStretch) {
        const float end = std::min(z + kStretch, paved);
        s.road.at(z).addFlat({-l.halfWidth, z}, {l.halfWidth, end}, kRoadLift, {0.0f, z / kAsphaltRepeat},
                             {1.0f, end / kAsphaltRepeat});
    }
    s.road.emit(s.world, s.root, "road", asphalt);

    // The start line: solid white across the lanes, its far edge on the line itself.
    const glm::vec2 white = s.palette.uv(colour::paint);
    s.lit.at(0.0f).addFlat({-l.halfWidth, -0.4f}, {l.halfWidth, 0.0f}, kPaintLift, white, white);
    if (l.markAlong) {
        s.lit.at(*l.markAlong).addFlat({-l.halfWidth, *l.markAlong - 0.15f}, {l.halfWidth, *l.markAlong + 0.15f},
                                       kPaintLift, white, white);
    }
    if (l.finishAlong) {
        constexpr float kSquare = 0.5f;  // two rows of half-metre squares
        ShapeBatch finish;
        finish.addFlat({-l.halfWidth, *l.finishAlong - kSquare}, {l.halfWidth, *l.finishAlong + kSquare}, kPaintLift,
                       {0.0f, 0.0f}, {l.halfWidth / kSquare, 1.0f});
        auto chequered = std::make_shared<engine::Material>();
        chequered->texture = chequer(2, 2);
        finish.emit(s.world, s.root, "finishPaint", chequered);
    }
}

// The gravel trap where the asphalt ends, raked across in bands, and the catch barrier that
// closes the strip: foam pads in blue and white with a strap round them, across the whole road.
void addRunOff(Scenery& s) {
    if (!s.layout.runOff) return;
    const RunOff& r = *s.layout.runOff;
    const float half = s.layout.halfWidth;
    constexpr float kBand = 2.5f;
    int band = 0;
    for (float z = r.fromAlong; z < r.catchAlong; z += kBand, ++band) {
        const float end = std::min(z + kBand, r.catchAlong);
        const glm::vec2 tone = s.palette.uv(band % 2 == 0 ? colour::gravel : colour::raked);
        s.lit.at(z).addFlat({-half, z}, {half, end}, kRoadLift, tone, tone);
    }
    const glm::vec2 white = s.palette.uv(colour::paint);
    s.lit.at(r.fromAlong).addFlat({-half, r.fromAlong - 0.3f}, {half, r.fromAlong}, kPaintLift, white, white);
    constexpr float kPad = 1.5f, kGap = 0.05f;
    int pad = 0;
    for (float x = r.left; x < r.right - 0.01f; x += kPad, ++pad) {
        const float width = std::min(kPad, r.right - x), middle = x + width * 0.5f;
        const float along = r.catchAlong + r.depth * 0.5f;
        s.box(r.catchAlong, {middle, r.height * 0.5f, along}, {width - kGap, r.height, r.depth},
              pad % 2 == 0 ? colour::padBlue : colour::padWhite);
        s.box(r.catchAlong, {middle, r.height * 0.62f, along}, {width - kGap + 0.02f, 0.16f, r.depth + 0.04f}, colour::strap);
    }
}

// A sign on a panel facing -z turned by `yaw`, lit by itself.
void addSign(Scenery& s, const char* name, const engine::TexturePtr& texture, glm::vec3 at, glm::vec2 size, float yaw) {
    ShapeBatch sign;
    sign.add(*s.shapes.panel, placed(at, {0.0f, yaw, 0.0f}, {size.x, size.y, 1.0f}));
    auto material = std::make_shared<engine::Material>(glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    material->texture = texture;
    material->lit = false;
    sign.emit(s.world, s.root, name, material);
}

// Two posts outside the barriers and a beam over the strip.
void addGantry(Scenery& s, float along) {
    const float post = s.barrier + 0.6f, top = kGantryBeamHeight + 0.8f;
    for (int i = 0; i < 2; ++i) {
        s.box(along, {post * side(i), top * 0.5f, along}, {0.45f, top, 0.45f}, colour::steel);
        s.box(along, {post * side(i), 0.15f, along}, {0.9f, 0.3f, 0.9f}, colour::concrete);
    }
    s.box(along, {0.0f, kGantryBeamHeight + 0.4f, along}, {2.0f * post + 0.45f, 0.8f, 0.7f}, colour::darkSteel);
    s.box(along, {0.0f, kGantryBeamHeight + 0.85f, along}, {2.0f * post + 0.45f, 0.1f, 0.9f}, colour::steel);
}

void addGantries(Scenery& s) {
    const StripLayout& l = s.layout;
    const float bannerWidth = std::min(2.0f * s.barrier - 2.0f, 12.0f);
    addGantry(s, kStartGantryAlong);
    // The start lamps' board hangs under the beam's middle; the lamps (the race's light rig)
    // are put on its face.
    s.box(kStartGantryAlong, {0.0f, kStartLampsHeight, kStartGantryAlong}, {3.2f, 1.1f, 0.3f}, colour::darkSteel);
    s.box(kStartGantryAlong, {0.0f, (kStartLampsHeight + kGantryBeamHeight) * 0.5f + 0.25f, kStartGantryAlong},
          {0.12f, kGantryBeamHeight - kStartLampsHeight, 0.12f}, colour::steel);
    const glm::vec2 startSize(bannerWidth * 0.6f, 0.75f), finishSize(bannerWidth, 0.78f);
    const auto start = banner("START", {0.05f, 0.05f, 0.08f}, {1.0f, 0.85f, 0.2f}, {1.0f, 0.45f, 0.05f}, startSize.x / startSize.y);
    addSign(s, "startBanner", start, {0.0f, kGantryBeamHeight + 0.4f, kStartGantryAlong - 0.36f}, startSize, 0.0f);
    if (l.finishAlong) {
        const float at = *l.finishAlong;
        addGantry(s, at);
        const auto finish = banner("FINISH", {0.9f, 0.9f, 0.9f}, {0.05f, 0.05f, 0.05f}, {0.8f, 0.05f, 0.05f}, finishSize.x / finishSize.y);
        addSign(s, "finishBanner", finish, {0.0f, kGantryBeamHeight + 0.4f, at - 0.36f}, finishSize, 0.0f);
        addSign(s, "finishBannerBack", finish, {0.0f, kGantryBeamHeight + 0.4f, at + 0.36f}, finishSize, 180.0f);
    }
    if (l.markAlong) {
        const std::string text = std::to_string(static_cast<int>(std::lround(*l.markAlong))) + " M";
        const auto mark = banner(text, {0.05f, 0.05f, 0.08f}, {0.95f, 0.95f, 0.95f}, {1.0f, 0.45f, 0.05f}, 3.0f);
        const float at = *l.markAlong;
        for (int i = 0; i < 2; ++i) {
            const float x = (s.barrier + 1.2f) * side(i);
            s.box(at, {x, 1.5f, at}, {0.15f, 3.0f, 0.15f}, colour::steel);
            addSign(s, i == 0 ? "markBoardLeft" : "markBoardRight", mark, {x, 3.2f, at - 0.1f}, {2.4f, 0.8f}, 0.0f);
        }
    }
}

// Barriers in 3 m pieces, red and white by turns, with sponsor boards on their faces.
void addBarriers(Scenery& s) {
    const StripLayout& l = s.layout;
    constexpr float kPiece = 3.0f;
    int piece = 0;
    for (float z = l.fromAlong + kPiece * 0.5f; z < l.toAlong; z += kPiece, ++piece) {
        const glm::vec3 tint = piece % 2 == 0 ? colour::barrierRed : colour::barrierWhite;
        for (int i = 0; i < 2; ++i) {
            const float x = s.barrier * side(i);
            // Pieces join end to end: only the two at the ends of a run show their ends.
            const bool end = z - kPiece < l.fromAlong || z + kPiece >= l.toAlong;
            s.lit.at(z, x).add(end ? *s.shapes.box : *s.shapes.run, placed({x, 0.42f, z}, glm::vec3(0.0f), {0.5f, 0.84f, kPiece - 0.04f}),
                               s.palette.uv(tint));
        }
    }
    const std::vector<std::string_view> words = {"GASPOL", "NITRO", "BALAP", "OLI MESIN"};
    auto material = std::make_shared<engine::Material>();
    material->texture = bannerStack(words, {0.06f, 0.06f, 0.1f}, {1.0f, 0.9f, 0.3f}, {0.9f, 0.25f, 0.05f});
    material->lit = false;
    material->colour = glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
    int board = 0;
    for (float z = l.fromAlong + 12.0f; z < l.toAlong - 6.0f; z += 26.0f, ++board) {
        for (int i = 0; i < 2; ++i) {
            // Facing the strip: on the left barrier toward +x, on the right toward -x.
            const float x = (s.barrier - 0.26f) * side(i);
            ShapeBatch& batch = s.boards.at(z, x);
            const std::size_t first = batch.vertexCount();
            batch.add(*s.shapes.panel, placed({x, 0.48f, z}, {0.0f, 90.0f * side(i), 0.0f}, {2.4f, 0.6f, 1.0f}));
            const int word = (board + i) % static_cast<int>(words.size());
            batch.scaleUv(first, {1.0f, 1.0f / static_cast<float>(words.size())},
                          {0.0f, static_cast<float>(word) / static_cast<float>(words.size())});
        }
    }
    s.boards.emit(s.world, s.root, "boards", material);
}

// A spectator on the ground or a step at (x, y, z), looking across the strip.
void addSpectator(Scenery& s, float x, float y, float z) {
    const float facing = x < 0.0f ? 90.0f : -90.0f;
    const float yaw = facing + s.random.floatRange(-25.0f, 25.0f);
    const float draw = s.random.value01();
    const ArmsRaised arms = draw < 0.06f ? ArmsRaised::both : draw < 0.18f ? ArmsRaised::one : ArmsRaised::none;
    const float height = s.random.floatRange(0.92f, 1.06f);
    s.atlas.addStandingFigure(s.crowd.at(z, x), placed({x, y, z}, {0.0f, yaw, 0.0f}, glm::vec3(height)),
                              s.random.intExclusive(0, CrowdAtlas::kKinds), arms);
}

// Stands of four steps behind the barriers, full of spectators, under a canopy.
void addStands(Scenery& s) {
    constexpr int kSteps = 3;
    constexpr float kStepDepth = 1.0f, kStepRise = 0.45f;
    for (const glm::vec2& stretch : s.layout.stands) {
        for (float z = stretch.x; z < stretch.y; z += kStretch) {
            const float end = std::min(z + kStretch, stretch.y), middle = (z + end) * 0.5f, length = end - z;
            for (int i = 0; i < 2; ++i) {
                const float first = s.barrier + 2.2f;
                for (int step = 0; step < kSteps; ++step) {
                    const float x = (first + (static_cast<float>(step) + 0.5f) * kStepDepth) * side(i);
                    const float top = 0.3f + kStepRise * static_cast<float>(step);
                    s.box(z, {x, top * 0.5f, middle}, {kStepDepth, top, length}, step % 2 == 0 ? colour::concrete : colour::concrete * 0.85f);
                    for (float at = z + 0.5f; at < end; at += 1.0f) {
                        if (s.random.value01() < 0.5f) addSpectator(s, x + s.random.floatRange(-0.15f, 0.15f) * side(i), top, at + s.random.floatRange(-0.2f, 0.2f));
                    }
                }
                // The back wall and a canopy on posts.
                const float back = (first + kSteps * kStepDepth + 0.15f) * side(i);
                s.box(z, {back, 1.6f, middle}, {0.3f, 3.2f, length}, colour::concrete * 0.7f);
                s.box(z, {(first + kSteps * kStepDepth * 0.5f) * side(i), 5.2f, middle}, {kSteps * kStepDepth + 1.0f, 0.15f, length},
                      colour::steel);
                s.box(z, {back, 4.0f, middle}, {0.2f, 2.4f, 0.2f}, colour::steel);
                // The front row stands on the ground between the barrier and the steps.
                for (float at = z + 0.4f; at < end; at += 0.9f) {
                    if (s.random.value01() < 0.25f) addSpectator(s, (s.barrier + 1.2f + s.random.floatRange(-0.2f, 0.3f)) * side(i), 0.0f, at);
                }
            }
        }
    }
    // Elsewhere, small groups at the barriers.
    for (float z = s.layout.fromAlong + 6.0f; z < s.layout.toAlong - 6.0f; z += 12.0f) {
        bool inStands = false;
        for (const glm::vec2& stretch : s.layout.stands) inStands = inStands || (z > stretch.x - 2.0f && z < stretch.y + 2.0f);
        if (inStands) continue;
        for (int i = 0; i < 2; ++i) {
            if (s.random.value01() >= s.layout.spectatorsElsewhere) continue;
            const int count = s.random.intInclusive(2, 5);
            for (int k = 0; k < count; ++k) {
                addSpectator(s, (s.barrier + s.random.floatRange(1.0f, 2.6f)) * side(i), 0.0f, z + s.random.floatRange(-3.0f, 3.0f));
            }
        }
    }
}

void addLampPosts(Scenery& s) {
    const StripLayout& l = s.layout;
    int lamp = 0;
    for (int i = 0; i < 2; ++i) {
        for (float z = l.fromAlong + 8.0f + kLampSpacing * 0.5f * static_cast<float>(i); z < l.toAlong; z += kLampSpacing) {
            const float sign = side(i);
            const float pole = (s.barrier + 1.4f) * sign, head = (s.barrier - 1.2f) * sign;
            s.lit.at(z, pole).add(*s.shapes.pole, placed({pole, kLampHeight * 0.5f, z}, glm::vec3(0.0f), {0.22f, kLampHeight, 0.22f}),
                            s.palette.uv(colour::steel));
            s.box(z, {(pole + head) * 0.5f, kLampHeight - 0.1f, z}, {std::abs(pole - head) + 0.3f, 0.12f, 0.12f}, colour::steel);
            s.box(z, {head, kLampHeight - 0.22f, z}, {0.75f, 0.2f, 0.4f}, colour::darkSteel);
            s.glow(z, *s.shapes.box, {head, kLampHeight - 0.33f, z}, {0.62f, 0.04f, 0.3f}, colour::lampLens);
            engine::GameObject& bulb = s.world.createObject("lampLight" + std::to_string(lamp++), &s.root);
            bulb.transform().setLocalPosition({head, kLampHeight - 0.6f, z});
            auto& light = bulb.addComponent<engine::Light>(engine::Light::Type::Point);
            light.colour = colour::lampLight;
            light.intensity = 1.8f;
            light.range = 26.0f;
            light.glowSize = 2.2f;
        }
    }
}

// One building block: four window walls and a dark roof, maybe a neon sign facing the strip
// and a red light on a tall roof.
void addBuilding(Scenery& s, glm::vec3 foot, glm::vec3 size, float towardStrip) {
    ShapeBatch& batch = s.windows.at(foot.z, foot.x);
    constexpr float kCellWidth = 3.2f, kCellHeight = 3.4f;
    // A random whole window cell to start from, so neighbours differ.
    const glm::vec2 offset(static_cast<float>(s.random.intExclusive(0, kWindowColumns)) / kWindowColumns,
                           static_cast<float>(s.random.intExclusive(0, kWindowRows)) / kWindowRows);
    struct Wall {
        glm::vec3 at;
        float yaw, width;
    };
    const Wall walls[] = {{{foot.x, 0.0f, foot.z - size.z * 0.5f}, 0.0f, size.x},
                          {{foot.x, 0.0f, foot.z + size.z * 0.5f}, 180.0f, size.x},
                          {{foot.x - size.x * 0.5f, 0.0f, foot.z}, 90.0f, size.z},
                          {{foot.x + size.x * 0.5f, 0.0f, foot.z}, -90.0f, size.z}};
    for (const Wall& wall : walls) {
        const std::size_t first = batch.vertexCount();
        batch.add(*s.shapes.panel, placed(wall.at + glm::vec3(0.0f, foot.y + size.y * 0.5f, 0.0f), {0.0f, wall.yaw, 0.0f},
                                          {wall.width, size.y, 1.0f}));
        batch.scaleUv(first, {wall.width / (kCellWidth * kWindowColumns), size.y / (kCellHeight * kWindowRows)}, offset);
    }
    // The roof on a slab texel of the window texture: dark.
    const glm::vec2 slab(0.5f / (kWindowColumns * 8.0f), 7.5f / (kWindowRows * 8.0f));
    batch.addFlat({foot.x - size.x * 0.5f, foot.z - size.z * 0.5f}, {foot.x + size.x * 0.5f, foot.z + size.z * 0.5f},
                  foot.y + size.y, slab, slab);
    if (s.random.value01() < 0.35f) {
        const glm::vec3 neon = kNeon[s.random.intExclusive(0, static_cast<int>(std::size(kNeon)))];
        const float face = foot.x + towardStrip * (size.x * 0.5f + 0.15f);
        const float height = std::min(size.y - 2.0f, s.random.floatRange(4.0f, 12.0f));
        s.glow(foot.z, *s.shapes.box, {face, foot.y + height, foot.z}, {0.2f, 1.2f, std::min(size.z * 0.7f, 9.0f)}, neon);
    }
    if (size.y > 35.0f) s.glow(foot.z, *s.shapes.box, foot + glm::vec3(0.0f, size.y + 0.4f, 0.0f), glm::vec3(0.6f), colour::roofRed);
}

void addSkyline(Scenery& s) {
    const StripLayout& l = s.layout;
    const float from = l.fromAlong - 90.0f, to = l.toAlong + 90.0f;
    // Two rows along each side, the far one taller.
    for (int i = 0; i < 2; ++i) {
        for (int row = 0; row < 2; ++row) {
            const float near = std::max(s.apronHalf, row == 0 ? s.barrier + 24.0f : s.barrier + 58.0f);
            for (float z = from; z < to;) {
                const float width = s.random.floatRange(12.0f, 26.0f);
                const float depth = s.random.floatRange(12.0f, 22.0f);
                const float height = row == 0 ? s.random.floatRange(8.0f, 30.0f) : s.random.floatRange(22.0f, 70.0f);
                if (s.random.value01() > 0.12f) {
                    const float x = (near + depth * 0.5f + s.random.floatRange(0.0f, 6.0f)) * side(i);
                    addBuilding(s, {x, s.ground, z + width * 0.5f}, {depth, height, width}, -side(i));
                }
                z += width + s.random.floatRange(2.0f, 8.0f);
            }
        }
    }
    // Across both ends, so the view along the strip ends in the city.
    for (const float end : {from - 20.0f, to + 20.0f}) {
        for (float x = -160.0f; x < 160.0f;) {
            const float width = s.random.floatRange(14.0f, 30.0f);
            const float height = s.random.floatRange(15.0f, 65.0f);
            addBuilding(s, {x + width * 0.5f, s.ground, end + s.random.floatRange(-8.0f, 8.0f)}, {width, height, 18.0f}, 0.0f);
            x += width + s.random.floatRange(2.0f, 10.0f);
        }
    }
    auto windows = std::make_shared<engine::Material>();
    windows->texture = windowFronts(s.layout.seed * 7u + 3u);
    windows->lit = false;
    s.windows.emit(s.world, s.root, "city", windows);
}

}  // namespace

float barrierOffset(const StripLayout& layout) { return layout.halfWidth + 0.6f; }

engine::GameObject& addStripScenery(engine::World& world, const StripLayout& layout) {
    engine::GameObject& root = world.createObject(layout.name);
    root.transform().setPosition(layout.origin);
    root.transform().setEulerAngles({0.0f, layout.yaw, 0.0f});
    Scenery scenery(world, layout, root);
    addApron(scenery);
    addRoad(scenery);
    addRunOff(scenery);
    addGantries(scenery);
    addBarriers(scenery);
    addStands(scenery);
    addLampPosts(scenery);
    addSkyline(scenery);
    addMoon(scenery.world, scenery.root, scenery.shapes, {-200.0f, 330.0f, scenery.layout.fromAlong + 640.0f});
    scenery.lit.emit(world, root, "scenery", scenery.palette.material(true));
    scenery.glowing.emit(world, root, "glow", scenery.glowPalette.material(false));
    scenery.crowd.emit(world, root, "crowd", scenery.atlas.material());
    return root;
}

}  // namespace game::look
