// What the UI hands the renderer each frame: textured, coloured quads in window pixels, in
// drawing order (back to front), plus the images they sample.
//
// The UI layer fills it (engine/ui); the renderer draws it over the 3D scene (engine/render)
// with alpha blending and no depth test. Images are owned by whoever made them and stay
// alive while a draw list names them; `revision` changes whenever an image's pixels change,
// so the renderer re-uploads only then.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// An 8-bit-per-channel image; `channels` is 1 (alpha only, e.g. a glyph atlas: drawn as
// colour × alpha) or 4 (RGBA).
struct UiImage {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0;
    // Nine-slice: the outer `border` pixels of each side are the corners and edges. An Image
    // draws them `borderUnits` reference units wide whatever its size: corners keep their
    // shape, edges stretch along their length, the centre both ways. 0: stretched whole.
    int border = 0;
    float borderUnits = 0.0f;
};

struct UiQuad {
    glm::vec2 min{0.0f};      // top-left corner, window pixels, y down
    glm::vec2 max{0.0f};      // bottom-right corner
    glm::vec2 uvMin{0.0f};    // texture coordinates of min
    glm::vec2 uvMax{1.0f};    // texture coordinates of max
    glm::vec4 colour{1.0f};   // multiplies the image (straight alpha)
    const UiImage* image = nullptr;  // nullptr: plain colour
    // Clip rectangle (window pixels); drawn parts outside it are cut away. max < min: none.
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{-1.0f};
    // A turn of the quad about `turnCentre` (window pixels), in radians, counter-clockwise on
    // screen (a dial's needle). 0: upright.
    float turn = 0.0f;
    glm::vec2 turnCentre{0.0f};
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace engine
