// The CPU mipmap levels: the chain's length down to 1×1, and each level the rounded 2×2
// average of the one above, with odd sides and 1-pixel sides (where a careless filter reads
// past the row or the image) and several channels kept apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/mip_chain.h"

namespace {

TEST(MipChain, CountsLevelsDownToOnePixel) {
    const struct {
        int width, height, levels;
        const char* why;
    } cases[] = {
        {1, 1, 1, "a single pixel is its own chain"},
        {2, 2, 2, "one halving"},
        {1024, 1024, 11, "the glyph atlas: 1024 down to 1"},
        {320, 180, 9, "the longer side decides: 320 160 80 40 20 10 5 2 1"},
        {5, 1, 3, "a strip: 5 2 1"},
        {3, 3, 2, "odd sides round down: 3 then 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::mipLevelCount(c.width, c.height), c.levels) << c.width << "x" << c.height << ": " << c.why;
    }
}

struct HalveCase {
    int width, height, channels;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> expected;
    const char* why;
};

TEST(MipChain, HalvesByTheRoundedAverageOfEachBlock) {
    const HalveCase cases[] = {
        {2, 2, 1, {0, 255, 255, 255}, {191}, "(0 + 3·255) / 4 = 191.25 rounds to 191"},
        {2, 2, 1, {1, 2, 2, 1}, {2}, "6 / 4 = 1.5 rounds up"},
        {4, 2, 1, {10, 20, 30, 40, 50, 60, 70, 80}, {35, 55}, "each output pixel reads its own block"},
        {3, 2, 1, {0, 0, 255, 0, 0, 255}, {0}, "the odd last column is dropped, not read past"},
        {1, 4, 1, {0, 100, 200, 250}, {50, 225}, "a 1-wide column averages pairs down it"},
        {4, 1, 1, {0, 100, 200, 250}, {50, 225}, "a 1-high row averages pairs along it"},
        {2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0}, {64, 64, 64, 128},
         "RGBA channels are averaged apart, alpha too"},
    };
    for (const HalveCase& c : cases) {
        std::vector<std::uint8_t> next;
        engine::halveImage(c.pixels.data(), c.width, c.height, c.channels, next);
        EXPECT_EQ(next, c.expected) << c.width << "x" << c.height << "x" << c.channels << ": " << c.why;
    }
}

TEST(MipChain, AReusedBufferTakesTheNewSize) {
    // The renderer keeps its buffers between uploads: a small image after a large one must
    // not leave the large one's bytes behind.
    std::vector<std::uint8_t> next(64, 7);
    const std::uint8_t pixels[] = {8, 8, 8, 8};
    engine::halveImage(pixels, 2, 2, 1, next);
    EXPECT_EQ(next, std::vector<std::uint8_t>{8});
}

}  // namespace
