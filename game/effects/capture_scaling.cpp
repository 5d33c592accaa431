// Capture scaling. See capture_scaling.h.
#include "game/effects/capture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

// Shrinks a captured picture until neither side exceeds a limit. scaledCaptureSize settles the
// size in integers, and scaleCapture then blends up to four source pixels into each output pixel,
// weighted by distance. The products are formed in 64 bits because the limit times a side can
// exceed an int. A square source gets the limit on both sides, while a 10000 × 10 strip under 512
// would come to 512 × 0 and so is returned unscaled.
CaptureSize scaledCaptureSize(CaptureSize source, int limitSize) {
    if (limitSize <= 0 || source.width <= 0 || source.height <= 0) return source;
    if (source.width <= limitSize && source.height <= limitSize) return source;
    // limit / aspect and aspect × limit in whole numbers: 1920 × 1080 under 512 is 288 high,
    // where a float aspect would give 287.99.
    const std::int64_t limit = limitSize, width = source.width, height = source.height;
    CaptureSize scaled{limitSize, limitSize};
    if (width > height) scaled.height = static_cast<int>(limit * height / width);
    if (height > width) scaled.width = static_cast<int>(limit * width / height);
    if (scaled.width <= 0 || scaled.height <= 0) return source;
    return scaled;
}

engine::RgbaImage scaleCapture(const engine::RgbaImage& source, int limitSize) {
    const CaptureSize size = scaledCaptureSize({source.width, source.height}, limitSize);
    if (size.width == source.width && size.height == source.height) return source;
    engine::RgbaImage scaled;
    scaled.width = size.width;
    scaled.height = size.height;
    scaled.pixels.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4);
    // The sample at (u, v) in 0..1 reads the four texels round u·width − ½, v·height − ½, the
    // edges clamped.
    auto axis = [](float uv, int count, int& low, int& high, float& weight) {
        // With 1920 columns scaled to 512, output column 1 maps to 1 / 512 × 1920 − 0.5 = 3.25, so
        // texels 3 and 4 blend with weight 0.25 on the second; column 0 maps to −0.5 and is
        // clamped to 0.
        const float texel = std::clamp(uv * static_cast<float>(count) - 0.5f, 0.0f, static_cast<float>(count - 1));
        low = static_cast<int>(std::floor(texel));
        // On the last texel both indices are equal, which keeps the read inside the image.
        high = std::min(low + 1, count - 1);
        weight = texel - static_cast<float>(low);
    };
    for (int y = 0; y < size.height; ++y) {
        int y0, y1;
        float wy;
        axis(static_cast<float>(y) / static_cast<float>(size.height), source.height, y0, y1, wy);
        for (int x = 0; x < size.width; ++x) {
            int x0, x1;
            float wx;
            axis(static_cast<float>(x) / static_cast<float>(size.width), source.width, x0, x1, wx);
            std::uint8_t* out = scaled.pixels.data() + (static_cast<std::size_t>(y) * size.width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                const float top = source.at(x0, y0)[c] * (1.0f - wx) + source.at(x1, y0)[c] * wx;
                const float bottom = source.at(x0, y1)[c] * (1.0f - wx) + source.at(x1, y1)[c] * wx;
                // The cast alone would truncate, turning 254.9 into 254.
                out[c] = static_cast<std::uint8_t>(std::lround(top * (1.0f - wy) + bottom * wy));
            }
        }
    }
    return scaled;
}

}  // namespace game
