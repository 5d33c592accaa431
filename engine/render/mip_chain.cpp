// The 2×2 box filter between mipmap levels. See mip_chain.h.
#include "engine/render/mip_chain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

// Sizes the chain by integer halving, while halveImage fills one level from the one above; a whole
// chain takes mipLevelCount - 1 calls, each fed the previous result. The longer side decides: 8×2
// runs through 8, 4, 2, 1 and has 4 levels.
int mipLevelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

void halveImage(const std::uint8_t* pixels, int width, int height, int channels, std::vector<std::uint8_t>& next) {
    // An odd side rounds down and its last row or column is not read: width 5 gives 2 pixels, from
    // columns 0 to 3.
    const int nextWidth = std::max(1, width / 2), nextHeight = std::max(1, height / 2);
    // A side already 1 pixel wide is not halved: its two samples are the same pixel.
    const int stepX = width > 1 ? 1 : 0, stepY = height > 1 ? 1 : 0;
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    next.resize(static_cast<std::size_t>(nextWidth) * static_cast<std::size_t>(nextHeight) *
                static_cast<std::size_t>(channels));
    std::uint8_t* out = next.data();
    for (int y = 0; y < nextHeight; ++y) {
        const std::uint8_t* top = pixels + static_cast<std::size_t>(2 * y) * rowBytes;
        const std::uint8_t* bottom = top + static_cast<std::size_t>(stepY) * rowBytes;
        for (int x = 0; x < nextWidth; ++x) {
            const auto left = static_cast<std::size_t>(2 * x * channels);
            const auto right = left + static_cast<std::size_t>(stepX * channels);
            for (int c = 0; c < channels; ++c) {
                // The 2 added before dividing by 4 rounds to nearest: 10, 11, 11, 11 sum to 43 and
                // give 11, not 10.
                const unsigned sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}

}  // namespace engine
