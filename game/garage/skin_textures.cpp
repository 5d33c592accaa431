// The body skins, drawn in code. See skin_textures.h.
//
// A skin is laid on the body by the look's projection (bike_look.cpp): one tile, 2 m square,
// covers the body from tail to nose (u from 0 to 1, the body's middle at 0.5) and from over the
// seat to under the floorboard (v, top down); on the top faces v runs across the body. Each is
// drawn at half opacity over the paint, so the patterns use strong colours on a clear ground
// (the paint shows there), and the full-cover skins (camo, carbon) tint the paint as a whole.
#include "game/garage/skin_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/texture_library.h"

namespace game {

namespace {

constexpr int kSide = 256;

struct Rgba {
    float r, g, b, a;
};
constexpr Rgba kClear{0.0f, 0.0f, 0.0f, 0.0f};

// A texture from a colour function of (u, v), both in [0, 1), sampled at the texel middles.
engine::TexturePtr paint(const std::function<Rgba(float, float)>& colourAt) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
    auto byte = [](float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Rgba c = colourAt((static_cast<float>(x) + 0.5f) / kSide, (static_cast<float>(y) + 0.5f) / kSide);
            std::uint8_t* texel = &pixels[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
            texel[0] = byte(c.r);
            texel[1] = byte(c.g);
            texel[2] = byte(c.b);
            texel[3] = byte(c.a);
        }
    }
    auto texture = std::make_shared<engine::Texture>(kSide, kSide, std::move(pixels));
    texture->repeats = false;  // one tile covers the body: nothing past its edges wraps around
    return texture;
}

// Smooth 0..1 step of `x` across [edge0, edge1].
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a grid of `cells`, wrapping so the tile repeats without a seam.
float noise(float u, float v, int cells, std::uint32_t seed) {
    auto lattice = [&](int i, int j) {
        std::uint32_t h = static_cast<std::uint32_t>((i % cells + cells) % cells) * 73856093u ^
                          static_cast<std::uint32_t>((j % cells + cells) % cells) * 19349663u ^ seed * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const float fx = smooth(0.0f, 1.0f, x - static_cast<float>(i)), fy = smooth(0.0f, 1.0f, y - static_cast<float>(j));
    const float top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * fx;
    const float bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Two stripes sweeping up from the nose to the tail, white and red, and a chevron badge on the
// front: the look a bike leaves the dealer with.
Rgba stripingIcon(float u, float v) {
    const float line = v - (0.56f - 0.14f * u * u);  // v runs down: the stripe is higher at the tail
    const float white = 1.0f - smooth(0.022f, 0.03f, std::abs(line));
    const float red = 1.0f - smooth(0.012f, 0.018f, std::abs(line + 0.065f));
    // The chevron: a "<" pointing at the nose, by the front of the body.
    const float du = u - 0.74f, dv = std::abs(v - 0.4f);
    const float arm = std::abs(du - (0.06f - dv * 0.9f));
    const float chevron = dv < 0.07f ? 1.0f - smooth(0.014f, 0.02f, arm) : 0.0f;
    if (white > 0.0f || chevron > 0.0f) return {1.0f, 1.0f, 1.0f, std::max(white, chevron)};
    if (red > 0.0f) return {0.95f, 0.05f, 0.05f, red};
    return kClear;
}

// Flames licking back from the nose: yellow at the root, orange further back, each tongue
// edged in dark red.
Rgba flame(float u, float v) {
    constexpr float kMiddle = 0.47f, kHalfBand = 0.28f;
    const float band = std::abs(v - kMiddle);
    if (band > kHalfBand) return kClear;
    // Tongue tips reach furthest in the middle of the band and less toward its edges.
    const float tongues = 0.5f + 0.5f * std::cos((v - kMiddle) * 6.2831853f * 8.0f);
    const float reach = 0.22f + 0.38f * (1.0f - band / kHalfBand) * (0.45f + 0.55f * tongues);
    const float depth = u - (1.0f - reach);  // > 0 inside the flame, measured from its tip
    if (depth < 0.0f) return kClear;
    const float heat = std::clamp(depth / reach, 0.0f, 1.0f);
    const float edge = 1.0f - smooth(0.0f, 0.03f, depth);
    const Rgba inner{1.0f, 0.45f + 0.5f * heat, 0.02f + 0.3f * heat * heat, 1.0f};
    const Rgba rim{0.5f, 0.03f, 0.0f, 1.0f};
    return {inner.r + (rim.r - inner.r) * edge, inner.g + (rim.g - inner.g) * edge, inner.b + (rim.b - inner.b) * edge,
            1.0f};
}

// Woodland camouflage: blotches of olive, dark green, brown and black over the whole body.
Rgba camo(float u, float v) {
    const float a = noise(u, v, 6, 1) * 0.65f + noise(u, v, 12, 2) * 0.35f;
    const float b = noise(u, v, 5, 7) * 0.7f + noise(u, v, 10, 8) * 0.3f;
    if (a > 0.62f) return {0.05f, 0.05f, 0.04f, 1.0f};
    if (b > 0.58f) return {0.36f, 0.25f, 0.13f, 1.0f};
    if (a < 0.4f) return {0.16f, 0.28f, 0.1f, 1.0f};
    return {0.42f, 0.45f, 0.22f, 1.0f};
}

// Carbon fibre: a two-by-two twill of dark grey tows with a sheen along each.
Rgba carbon(float u, float v) {
    constexpr float kCells = 32.0f;
    const float x = u * kCells, y = v * kCells;
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    const bool alongU = ((cx + cy) / 2) % 2 == 0;  // the twill's diagonal
    const float across = alongU ? y - std::floor(y) : x - std::floor(x);
    const float sheen = std::sin(across * 3.1415926f);
    const float grey = 0.06f + 0.16f * sheen * (alongU ? 1.0f : 0.75f);
    return {grey, grey, grey * 1.08f, 1.0f};
}

// Two wide white bands with a thin blue pinstripe between them, nose to tail (down the middle
// of the top faces).
Rgba racingStripe(float, float v) {
    const float d = std::abs(v - 0.5f);
    const float bands = smooth(0.03f, 0.036f, d) * (1.0f - smooth(0.1f, 0.106f, d));
    const float pin = 1.0f - smooth(0.008f, 0.014f, d);
    if (bands > 0.0f) return {1.0f, 1.0f, 1.0f, bands};
    if (pin > 0.0f) return {0.1f, 0.25f, 0.85f, pin};
    return kClear;
}

Rgba (*painterOf(std::string_view name))(float, float) {
    if (name == "striping icon") return stripingIcon;
    if (name == "flame") return flame;
    if (name == "camo") return camo;
    if (name == "carbon") return carbon;
    return racingStripe;
}

}  // namespace

std::string skinResource(std::string_view name) { return std::string(kSkinFolder) + std::string(name); }

void registerSkinTextures(engine::TextureLibrary& library) {
    for (const SkinInfo& skin : kSkins) {
        library.add(skinResource(skin.name), [painter = painterOf(skin.name)] { return paint(painter); });
    }
}

engine::TexturePtr loadSkin(std::string_view name) {
    engine::TextureLibrary& library = engine::textureLibrary();
    static const bool registered = (registerSkinTextures(library), true);
    (void)registered;
    return library.load(skinResource(name));
}

}  // namespace game
