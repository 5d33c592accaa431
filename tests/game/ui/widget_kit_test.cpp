// The screens' building pieces: the rounded sprite's nine-slice border and the loading spinner.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/ui/loading_spinner.h"
#include "game/ui/widget_kit.h"

namespace game {
namespace {

// Checks two drawing helpers without a screen: the alpha channel of the rounded sprite, and the
// alpha of the spinner's dots as an in-memory world runs frames. The sprite test reads pixels
// straight from the image. The spinner tests check the brightness formula alone, then build a
// spinner under a canvas and compare snapshots of its dots taken before and after frames.
constexpr double kFrame = 0.025;

std::uint8_t alphaAt(const engine::UiImage& image, int x, int y) {
    // Rows are stored one after another with four bytes per pixel, alpha last: x = 1, y = 0 reads
    // byte 7. Nothing checks the range, so callers must stay inside the image.
    return image.pixels[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
}

// Stretching the edges and the centre is invisible only if every stretched column (row) is the
// same: the whole curve must sit inside the border.
TEST(RoundedSprite, TheCurveLiesInsideTheBorderSoStretchingKeepsTheShape) {
    const engine::UiImage& sprite = ui::roundedSprite();
    ASSERT_GT(sprite.border, 0);
    ASSERT_LT(2 * sprite.border, sprite.width);
    EXPECT_FLOAT_EQ(sprite.borderUnits, ui::kCornerRadius);
    const int first = sprite.border, lastColumn = sprite.width - sprite.border - 1;
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = first; x <= lastColumn; ++x) {
            ASSERT_EQ(alphaAt(sprite, x, y), alphaAt(sprite, first, y)) << "column " << x << " row " << y;
        }
    }
    const int lastRow = sprite.height - sprite.border - 1;
    for (int x = 0; x < sprite.width; ++x) {
        for (int y = first; y <= lastRow; ++y) {
            ASSERT_EQ(alphaAt(sprite, x, y), alphaAt(sprite, x, first)) << "column " << x << " row " << y;
        }
    }
    EXPECT_EQ(alphaAt(sprite, 0, 0), 0) << "the corner is cut away";
    EXPECT_EQ(alphaAt(sprite, sprite.width / 2, sprite.height / 2), 255) << "the middle is opaque";
    EXPECT_GT(alphaAt(sprite, sprite.width / 2, 0), 0) << "the straight edge reaches the border";
}

TEST(LoadingSpinner, BrightnessFadesBehindTheLead) {
    struct Case {
        int dot;
        float lead;
        float brightness;
        const char* why;
    };
    // The expected values are 1 - behind / 8, never below 0.15. Dot 7 with the lead at 0.5 is 0.5
    // - 7 + 8 = 1.5 behind, so 0.8125; dot 4 with the lead at 3 is 7 behind, and 0.125 is raised
    // to 0.15.
    const Case cases[] = {
        {3, 3.0f, 1.0f, "the lead dot is full"},
        {2, 3.0f, 7.0f / 8.0f, "one behind: a step dimmer"},
        {4, 3.0f, 0.15f, "just ahead is the dimmest (kept visible)"},
        {7, 0.5f, 0.8125f, "behind across the top of the ring"},
        {0, 7.9f, 0.15f, "about to be passed"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LoadingSpinner::brightness(c.dot, c.lead), c.brightness, 1e-5f) << c.why;
    }
}

class Spinner : public ::testing::Test {
protected:
    Spinner() {
        engine::World::BuildScope scope(world);
        engine::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        spinner = &addLoadingSpinner(world, canvas, "loadingSpinner", {0.5f, 0.5f}, {0.0f, 0.0f}, 100.0f,
                                     {1.0f, 0.5f, 0.1f, 1.0f});
    }
    std::array<float, LoadingSpinner::kDots> alphas() const {
        std::array<float, LoadingSpinner::kDots> out{};
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = spinner->dots[i]->colour.a;
        return out;
    }
    engine::World world;
    LoadingSpinner* spinner = nullptr;
};

TEST_F(Spinner, MovesEveryFrameEvenInAPausedGame) {
    world.runFrame(kFrame);
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale == 0.0f ? "paused" : "running");
        // With a scale of 0 the dots can change only if the spinner counts unscaled time.
        world.time().timeScale = timeScale;
        for (int frame = 0; frame < 10; ++frame) {
            const auto before = alphas();
            world.runFrame(kFrame);
            EXPECT_NE(alphas(), before) << "frame " << frame;
        }
    }
}

TEST_F(Spinner, OneTurnBringsItBackAndItStopsWhileHidden) {
    world.runFrame(kFrame);
    const auto start = alphas();
    // The cast drops any fraction, so a turn has to last a whole number of frames. At one turn per
    // second that is 1 / 0.025 = 40 frames.
    for (int i = 0; i < static_cast<int>(1.0 / spinner->turnsPerSecond / kFrame); ++i) world.runFrame(kFrame);
    const auto turned = alphas();
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(turned[i], start[i], 1e-4f) << "dot " << i;

    spinner->gameObject().setActive(false);
    // Taken after the switch-off, so a change made by hiding itself would not count as movement.
    const auto hidden = alphas();
    world.runFrame(kFrame);
    EXPECT_EQ(alphas(), hidden) << "no work while it does not show";
}

}  // namespace
}  // namespace game
