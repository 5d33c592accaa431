// Rect layout: anchors, pivots, offsets and sizes, and the canvas scale at other window sizes.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace {

using engine::RectTransform;
using engine::UiRect;

// Compares all four edges with a small tolerance for float rounding. Failures are reported at
// these lines whichever case was running, so the reason is what identifies it.
void expectRect(const UiRect& rect, glm::vec2 min, glm::vec2 max, const char* why) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f) << why;
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f) << why;
    EXPECT_NEAR(rect.max.x, max.x, 1e-3f) << why;
    EXPECT_NEAR(rect.max.y, max.y, 1e-3f) << why;
}

TEST(RectLayout, AnchorsPivotsOffsetsAndSizes) {
    struct Case {
        const char* why;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        float scale;
        glm::vec2 min, max;
    };
    const UiRect parent{{100, 50}, {500, 250}};  // 400 × 200
    // A side is the anchor box's length plus size × scale, and the pivot lands at its point in the
    // anchor box plus position × scale. For the bottom-right case that is (500, 250) - (10, 10) =
    // (490, 240), and the box extends 50 × 20 up and left of it to (440, 220). At scale 2 the left
    // edge is 100 + 10 × 2 = 120 and the right one 120 + 100 × 2 = 320.
    const Case cases[] = {
        {"centred box", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 40}, 1, {250, 130}, {350, 170}},
        {"offset moves the pivot", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 40}, 1, {260, 110}, {360, 150}},
        {"top-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 20}, 1, {105, 55}, {155, 75}},
        {"bottom-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, 1, {440, 220}, {490, 240}},
        {"stretch fills the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 1, {100, 50}, {500, 250}},
        {"stretch with a negative size insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, 1, {110, 55}, {490, 245}},
        {"horizontal stretch, fixed height at the top", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 30}, 1, {100, 50}, {500, 80}},
        {"scale multiplies offsets and sizes", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 40}, 2, {120, 70}, {320, 150}},
        {"scale leaves anchor boxes alone", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 2, {100, 50}, {500, 250}},
    };
    for (const Case& c : cases) {
        engine::World world;
        auto& rect = world.createObject("Node").addComponent<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        // layout() is called directly with a given parent and scale, so neither a canvas nor a
        // frame takes part in the result.
        expectRect(rect.layout(parent, c.scale), c.min, c.max, c.why);
    }
}

class CanvasScaling : public uitest::UiWorld {};

TEST_F(CanvasScaling, FitsTheReferenceFrameIntoOtherWindowSizes) {
    struct Case {
        glm::vec2 window;
        float scale;
        const char* why;
    };
    // The expected scale is the smaller of width / 1280 and height / 720: 800 × 1280 gives 0.625
    // against about 1.78, so 0.625 applies.
    const Case cases[] = {
        {{1280, 720}, 1.0f, "the reference size"},
        {{640, 360}, 0.5f, "half size"},
        {{1920, 1080}, 1.5f, "full HD"},
        {{1280, 1024}, 1.0f, "taller: width limits"},
        {{2560, 720}, 1.0f, "ultra-wide: height limits"},
        {{800, 1280}, 0.625f, "portrait phone"},
    };
    auto& corner = uitest::rectOf(panel("Corner", {0, 0}, {200, 100}));
    corner.anchorAt({1, 1}, {-20, -20}, {200, 100});  // bottom-right, 20 units in
    auto& bar = uitest::rectOf(panel("Bar", {0, 0}, {0, 0}));
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, 60};
    for (const Case& c : cases) {
        ui.setWindowSize(c.window);
        frame();
        EXPECT_FLOAT_EQ(canvas->scale(), c.scale) << c.why;
        // The far edge lies 20 units from the window's corner and the near edge 20 + 200 and 20 +
        // 100 units. At 640 × 360 that gives (530, 300) to (630, 350).
        expectRect(corner.rect(), c.window - glm::vec2(220, 120) * c.scale, c.window - glm::vec2(20) * c.scale, c.why);
        // The bar follows the window's real width, all 2560 pixels of the ultra-wide one, while
        // its height follows the scale.
        expectRect(bar.rect(), {0, 0}, {c.window.x, 60 * c.scale}, c.why);
    }
}

TEST_F(CanvasScaling, ChildrenAreLaidOutInsideTheirParent) {
    engine::GameObject& outer = panel("Outer", {100, 100}, {400, 200});
    auto& inner = uitest::rectOf(panel("Inner", {0, 0}, {0, 0}, &outer));
    inner.stretchToParent();
    inner.pivot = {0.5f, 0.5f};
    // At scale 0.5 the parent covers (50, 50) to (250, 150). The size of -20 units takes 10 pixels
    // off each axis, and the central pivot splits them into 5 per side.
    inner.sizeDelta = {-20, -20};
    ui.setWindowSize({640, 360});
    frame();
    expectRect(inner.rect(), {55, 55}, {245, 145}, "half-size window, inset by 10 units = 5 px");
}

}  // namespace
