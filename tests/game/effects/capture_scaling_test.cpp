// How a screen capture is scaled to a size limit, and that the scaled pixels are bilinear
// samples of the source.
#include <gtest/gtest.h>

#include "game/effects/capture_scaling.h"

namespace game {
namespace {

TEST(CaptureScalingTest, KeepsTheShapeWithTheLongerSideAtTheLimit) {
    struct Case {
        CaptureSize screen;
        int limit;
        CaptureSize expected;
        const char* why;
    };
    const Case cases[] = {
        {{1920, 1080}, 512, {512, 288}, "a wide screen: 512 / (16/9) is 288, not the 287 a float aspect gives"},
        {{400, 300}, 512, {400, 300}, "fits inside the limit: unchanged"},
        {{512, 512}, 512, {512, 512}, "exactly at the limit: unchanged"},
        {{300, 400}, 200, {150, 200}, "higher than wide"},
        {{1000, 1000}, 256, {256, 256}, "square"},
        {{1081, 1920}, 512, {288, 512}, "a tall phone screen: the width cut toward zero"},
        {{5000, 2}, 100, {5000, 2}, "the short side would come out 0: the source is kept"},
        {{1920, 1080}, 0, {1920, 1080}, "no limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(scaledCaptureSize(c.screen, c.limit), c.expected);
    }
}

TEST(CaptureScalingTest, SamplesTheSourceBilinearly) {
    // A 4 × 2 ramp: red 0, 60, 120, 180 across, green 0 on the top row and 200 below.
    engine::RgbaImage source;
    source.width = 4;
    source.height = 2;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            source.pixels.insert(source.pixels.end(), {static_cast<std::uint8_t>(60 * x),
                                                       static_cast<std::uint8_t>(200 * y), 0, 255});
        }
    }
    const engine::RgbaImage scaled = scaleCapture(source, 2);  // 2 × 1
    ASSERT_EQ(scaled.width, 2);
    ASSERT_EQ(scaled.height, 1);
    // Column 0 samples u = 0 (the first texel, clamped); column 1 samples u = ½, halfway
    // between texels 1 and 2. Row 0 samples v = 0: the top row.
    EXPECT_EQ(scaled.at(0, 0)[0], 0);
    EXPECT_EQ(scaled.at(1, 0)[0], 90);
    EXPECT_EQ(scaled.at(1, 0)[1], 0);
    EXPECT_EQ(scaled.at(1, 0)[3], 255);
    const engine::RgbaImage kept = scaleCapture(source, 8);
    EXPECT_EQ(kept.pixels, source.pixels);
}

}  // namespace
}  // namespace game
