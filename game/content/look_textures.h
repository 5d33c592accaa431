// The textures the race scenes' look paints at build time: the strip's asphalt with its lane
// lines, lit and dark windows of building fronts, banners with block letters, and the
// chequered finish. A bare look (look_kit.h) gets the one-texel texture from each.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace game::look {

// Asphalt across a strip `halfWidth` metres either side of its middle (u 0 at -halfWidth, 1 at
// +halfWidth), repeating along it: grain, darker rubber where tyres run (around each lane
// middle), and painted lines at `lines` (metres across, 12 cm wide; the outermost two yellow).
engine::TexturePtr stripAsphalt(float halfWidth, const std::vector<float>& lines, const std::vector<float>& laneMiddles);

// Building fronts at night: kWindowColumns × kWindowRows window cells, some lit warm, a few
// blue with a television, most dark; each floor's slab a darker band.
inline constexpr int kWindowColumns = 16;
inline constexpr int kWindowRows = 32;
engine::TexturePtr windowFronts(unsigned seed);

// Block letters (A-Z, 0-9, space) centred on a background with a border stripe, at least
// `aspect` times as wide as it is high, so that a sign of that shape shows them unstretched.
engine::TexturePtr banner(std::string_view text, glm::vec3 background, glm::vec3 letters, glm::vec3 border,
                          float aspect = 0.0f);

// Several banners of the same size stacked in one texture, top to bottom: row k of n takes
// texture coordinates v in [k / n, (k + 1) / n], so boards with different words share a
// material.
engine::TexturePtr bannerStack(const std::vector<std::string_view>& words, glm::vec3 background, glm::vec3 letters,
                               glm::vec3 border);

// Black and white squares, `columns` × `rows`.
engine::TexturePtr chequer(int columns, int rows);

}  // namespace game::look
