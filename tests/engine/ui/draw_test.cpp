// The draw list: tree order, inactive objects, image fill and sprites, nine-sliced sprites, text quads and
// alignment, and no allocation once the frame's lists have grown.
#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "ui_test_support.h"

namespace {

class DrawList : public uitest::UiWorld {
protected:
    // Gives the list as the last frame() left it, so a test changes its widgets, runs a frame and
    // only then looks here.
    const std::vector<engine::UiQuad>& quads() { return ui.drawList().quads; }
};

TEST_F(DrawList, BackToFrontInTreeOrderAndInactiveObjectsLeftOut) {
    engine::GameObject& back = panel("Back", {0, 0}, {100, 100});
    uitest::imageOf(back).colour = {1, 0, 0, 1};
    engine::GameObject& child = panel("Child", {10, 10}, {20, 20}, &back);
    uitest::imageOf(child).colour = {0, 1, 0, 1};
    engine::GameObject& front = panel("Front", {50, 50}, {100, 100});
    uitest::imageOf(front).colour = {0, 0, 1, 1};
    frame();
    // Three panels give three quads; the canvas object has no image of its own here and adds none.
    // The ASSERT stops the test before the indexing below could run past the end.
    ASSERT_EQ(quads().size(), 3u);
    EXPECT_EQ(quads()[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads()[1].colour, glm::vec4(0, 1, 0, 1));  // a child over its parent
    EXPECT_EQ(quads()[2].colour, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(quads()[1].min, glm::vec2(10, 10));

    back.setActive(false);  // takes its child with it
    frame();
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].colour, glm::vec4(0, 0, 1, 1));

    // Here the canvas component is disabled while its object stays active, and that alone must
    // empty the list, although "Front" is still active.
    canvas->setEnabled(false);
    frame();
    EXPECT_TRUE(quads().empty());
}

TEST_F(DrawList, ABackdropOnTheCanvasFillsTheWindowUnderEverything) {
    panel("Front", {0, 0}, {10, 10});
    // The image is added to the canvas object after the panel was created, yet its quad must come
    // first: position in the tree decides the order, not the time of creation.
    canvasObject->addComponent<engine::Image>().colour = {0, 0, 0, 0.5f};
    ui.setWindowSize({800, 600});
    frame();
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_EQ(quads()[0].colour, glm::vec4(0, 0, 0, 0.5f));
    // The backdrop covers the full 800 × 600 pixels even though that window does not have the 16:9
    // shape of 1280 × 720, so no strip is left bare.
    EXPECT_EQ(quads()[0].max, glm::vec2(800, 600));
}

TEST_F(DrawList, HorizontalFillCutsTheQuadAndItsTexture) {
    struct Case {
        engine::Image::Fill fill;
        float amount;
        bool drawn;
        float minX, maxX, uvMinX, uvMaxX;
    };
    // The bar spans x = 100 to 300. A quarter from the left ends at 100 + 0.25 × 200 = 150 with u
    // from 0 to 0.25; a quarter from the right starts at 300 - 50 = 250 with u from 0.75 to 1. The
    // texture is therefore cut along with the quad, not squeezed into it. With Fill::None the
    // amount of 0.3 has no effect.
    const Case cases[] = {
        {engine::Image::Fill::None, 0.3f, true, 100, 300, 0, 1},
        {engine::Image::Fill::HorizontalFromLeft, 0.25f, true, 100, 150, 0, 0.25f},
        {engine::Image::Fill::HorizontalFromRight, 0.25f, true, 250, 300, 0.75f, 1},
        {engine::Image::Fill::HorizontalFromLeft, 1.5f, true, 100, 300, 0, 1},  // clamped
        {engine::Image::Fill::HorizontalFromLeft, 0.0f, false, 0, 0, 0, 0},
    };
    engine::UiImage sprite;
    sprite.width = sprite.height = 2;
    // 2 × 2 pixels of four bytes each make 16 bytes.
    sprite.pixels.assign(16, 255);
    auto& bar = uitest::imageOf(panel("Bar", {100, 10}, {200, 20}));
    // The image holds a plain pointer, so the sprite has to outlive every frame that draws it.
    bar.sprite = &sprite;
    for (const Case& c : cases) {
        bar.fill = c.fill;
        bar.fillAmount = c.amount;
        frame();
        // An amount of 0 must give no quad at all, not one of zero width.
        ASSERT_EQ(quads().size(), c.drawn ? 1u : 0u) << c.amount;
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(quads()[0].min.x, c.minX);
        EXPECT_FLOAT_EQ(quads()[0].max.x, c.maxX);
        EXPECT_FLOAT_EQ(quads()[0].uvMin.x, c.uvMinX);
        EXPECT_FLOAT_EQ(quads()[0].uvMax.x, c.uvMaxX);
        EXPECT_EQ(quads()[0].image, &sprite);
    }
}

TEST_F(DrawList, TextDrawsOneQuadPerVisibleGlyphFromTheAtlas) {
    ASSERT_TRUE(engine::defaultFont().loaded());
    engine::GameObject& label = world.createObject("Label", canvasObject);
    label.addComponent<engine::RectTransform>().anchorAt({0, 0}, {0, 0}, {600, 100});
    auto& text = label.addComponent<engine::Text>("GAS POL");
    text.colour = {1, 1, 0, 1};
    frame();
    // "GAS POL" has seven characters, one of them the space.
    ASSERT_EQ(quads().size(), 6u);  // the space has no quad
    for (const engine::UiQuad& q : quads()) {
        EXPECT_EQ(q.image, &engine::defaultFont().atlas());
        // The atlas has a single channel, so the text's colour has to travel in the quad, which
        // the next check confirms.
        EXPECT_EQ(q.image->channels, 1);
        EXPECT_EQ(q.colour, glm::vec4(1, 1, 0, 1));
        EXPECT_LT(q.min.x, q.max.x);
    }
    EXPECT_LT(quads()[0].max.x, quads()[5].min.x);  // left to right
}

TEST_F(DrawList, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        engine::HorizontalAlign horizontal;
        engine::VerticalAlign vertical;
        const char* why;
    };
    const Case cases[] = {
        {engine::HorizontalAlign::Left, engine::VerticalAlign::Top, "top left"},
        {engine::HorizontalAlign::Centre, engine::VerticalAlign::Middle, "centred"},
        {engine::HorizontalAlign::Right, engine::VerticalAlign::Bottom, "bottom right"},
    };
    engine::GameObject& label = world.createObject("Label", canvasObject);
    // The rectangle runs from (100, 100) to (500, 300), so its centre is (300, 200); the expected
    // edges and middles below come from these numbers.
    label.addComponent<engine::RectTransform>().anchorAt({0, 0}, {100, 100}, {400, 200});
    auto& text = label.addComponent<engine::Text>("HHHH");
    text.fontSize = 40;
    // The width is measured after the font size is set, since it is compared with glyphs drawn at
    // 40.
    const float width = text.preferredWidth();
    for (const Case& c : cases) {
        text.horizontal = c.horizontal;
        text.vertical = c.vertical;
        frame();
        ASSERT_EQ(quads().size(), 4u);
        // All glyphs are the same capital on a single line, so the first one's top and bottom
        // stand for the whole line, while the outer edges come from the first and last quads.
        const float left = quads().front().min.x;
        const float right = quads().back().max.x;
        const float top = quads().front().min.y;
        const float bottom = quads().front().max.y;
        const float slack = 8.0f;  // side bearings: an H's ink sits about 3.5 px inside its advance at 40 px
        switch (c.horizontal) {
            case engine::HorizontalAlign::Left: EXPECT_NEAR(left, 100, slack) << c.why; break;
            case engine::HorizontalAlign::Centre: EXPECT_NEAR((left + right) / 2, 300, slack) << c.why; break;
            case engine::HorizontalAlign::Right: EXPECT_NEAR(right, 500, slack) << c.why; break;
        }
        // The quads bound the glyphs rather than the full line height, so top and bottom alignment
        // get wider tolerances than the middle.
        switch (c.vertical) {
            case engine::VerticalAlign::Top: EXPECT_NEAR(top, 100, 12) << c.why; break;
            case engine::VerticalAlign::Middle: EXPECT_NEAR((top + bottom) / 2, 200, 8) << c.why; break;
            case engine::VerticalAlign::Bottom: EXPECT_NEAR(bottom, 300, 14) << c.why; break;
        }
        EXPECT_NEAR(right - left, width, slack) << c.why;
    }
}

TEST_F(DrawList, TextScalesWithTheCanvas) {
    engine::GameObject& label = world.createObject("Label", canvasObject);
    label.addComponent<engine::RectTransform>().anchorAt({0, 0}, {0, 0}, {600, 100});
    label.addComponent<engine::Text>("W");
    frame();
    ASSERT_EQ(quads().size(), 1u);
    const float full = quads()[0].max.x - quads()[0].min.x;
    // 640 × 360 is half of 1280 × 720 on both axes, so the canvas scale drops to 0.5 and the
    // glyph's width must follow it.
    ui.setWindowSize({640, 360});
    frame();
    EXPECT_NEAR(quads()[0].max.x - quads()[0].min.x, full * 0.5f, 0.01f);
}

}  // namespace

namespace {

class TurnedAndScaled : public uitest::UiWorld {
protected:
    const std::vector<engine::UiQuad>& quads() { return ui.drawList().quads; }
};

// A dial's needle turns about its pivot; a bar's local scale shrinks it toward its pivot, and
// a widget scaled to nothing is not drawn, nor anything below it.
TEST_F(TurnedAndScaled, LocalTurnAndScaleReachTheDrawList) {
    engine::GameObject& needle = panel("Needle", {100, 100}, {80, 10});
    // The pivot is the point of the widget that sits at its anchored position. With the left
    // middle as pivot, the needle turns about (100, 100) itself.
    uitest::rectOf(needle).pivot = {0.0f, 0.5f};
    needle.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    engine::GameObject& bar = panel("Bar", {100, 200}, {200, 20});
    uitest::rectOf(bar).pivot = {0.0f, 0.5f};
    // Scaling works about the pivot: 200 × 0.25 = 50, so the bar covers x = 100 to 150. Its height
    // stays 20, split evenly about y = 200, which gives 190 to 210.
    bar.transform().setLocalScale({0.25f, 1.0f, 1.0f});
    engine::GameObject& gear = panel("Gear", {100, 300}, {40, 40});
    // The child keeps its own scale of 1, so it can only vanish through its parent's zero scale.
    panel("GearShadow", {0, 0}, {40, 40}, &gear);
    gear.transform().setLocalScale(glm::vec3(0.0f));
    frame();
    ASSERT_EQ(quads().size(), 2u) << "the gear and its child are hidden";
    EXPECT_NEAR(quads()[0].turn, glm::radians(90.0f), 1e-5f);
    // The pivot (left middle) sits at the anchored position.
    EXPECT_EQ(quads()[0].turnCentre, glm::vec2(100, 100)) << "about its pivot";
    EXPECT_EQ(quads()[1].turn, 0.0f);
    EXPECT_EQ(quads()[1].min, glm::vec2(100, 190));
    EXPECT_EQ(quads()[1].max, glm::vec2(150, 210)) << "a quarter of the bar, from its left end";
}

// A 40-pixel sprite with a 10-pixel border, drawn at 12 reference units.
class NineSlice : public DrawList {
protected:
    // Sets up the card that the tests below resize, fill or turn. The border is a quarter of the
    // sprite, 10 / 40 = 0.25, which is where the texture coordinates 0.25 and 0.75 in the checks
    // come from.
    NineSlice() {
        sprite.width = sprite.height = 40;
        sprite.pixels.assign(40 * 40 * 4, 255);
        sprite.border = 10;
        sprite.borderUnits = 12.0f;
        card = &panel("Card", {10, 10}, {60, 40});
        uitest::imageOf(*card).sprite = &sprite;
        uitest::imageOf(*card).colour = {0.2f, 0.4f, 0.6f, 1.0f};
    }
    engine::UiImage sprite;
    engine::GameObject* card = nullptr;
};

TEST_F(NineSlice, CornersKeepTheirSizeWhateverTheWidgetsSize) {
    struct Case {
        glm::vec2 size;    // reference units
        glm::vec2 window;  // pixels
        std::size_t pieces;
        float corner;      // pixels
        const char* why;
    };
    // A corner measures 12 units times the canvas scale: 12 pixels at 1280 × 720 and 24 at twice
    // that. A width of 24 is used up by two corners, leaving 2 columns × 3 rows = 6 pieces. At 16
    // × 16 each corner shrinks to 16 / 2 = 8 pixels and only the four corners remain.
    const Case cases[] = {
        {{60, 40}, {1280, 720}, 9, 12, "small button"},
        {{600, 300}, {1280, 720}, 9, 12, "ten times wider: the same corners"},
        {{600, 300}, {2560, 1440}, 9, 24, "twice the window: corners follow the canvas scale only"},
        {{24, 80}, {1280, 720}, 6, 12, "exactly two corners wide: no middle column"},
        {{16, 16}, {1280, 720}, 4, 8, "smaller than two corners: they shrink alike, nothing between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ui.setWindowSize(c.window);
        // One card serves all cases, so size and window are both set again each time, and the
        // frame after them brings the layout and the quads up to date.
        uitest::rectOf(*card).sizeDelta = c.size;
        frame();
        ASSERT_EQ(quads().size(), c.pieces);
        const engine::UiRect& rect = uitest::rectOf(*card).rect();
        // The checks rely on the order of the pieces: the top-left corner comes first and the
        // bottom-right corner last, whether 9, 6 or 4 are drawn.
        const engine::UiQuad& first = quads().front();
        const engine::UiQuad& last = quads().back();
        // The top-left and bottom-right corners: their size on screen and the sprite's border.
        EXPECT_FLOAT_EQ(first.max.x - first.min.x, c.corner);
        EXPECT_FLOAT_EQ(first.max.y - first.min.y, c.corner);
        EXPECT_FLOAT_EQ(last.max.x - last.min.x, c.corner);
        EXPECT_FLOAT_EQ(last.max.y - last.min.y, c.corner);
        EXPECT_EQ(first.uvMin, glm::vec2(0.0f));
        EXPECT_EQ(first.uvMax, glm::vec2(0.25f)) << "the whole 10-pixel corner, never a part of it";
        EXPECT_EQ(last.uvMin, glm::vec2(0.75f));
        EXPECT_EQ(last.uvMax, glm::vec2(1.0f));
        // Together the pieces tile the widget: no gaps, no overlap.
        float area = 0.0f;
        // The bounds and the summed area work together: each piece must lie inside the widget, and
        // the areas must add up to the whole, for example 24 × 80 = 1920.
        for (const engine::UiQuad& piece : quads()) {
            area += (piece.max.x - piece.min.x) * (piece.max.y - piece.min.y);
            EXPECT_EQ(piece.image, &sprite);
            EXPECT_EQ(piece.colour, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
            EXPECT_GE(piece.min.x, rect.min.x);
            EXPECT_LE(piece.max.x, rect.max.x);
            EXPECT_GE(piece.min.y, rect.min.y);
            EXPECT_LE(piece.max.y, rect.max.y);
        }
        EXPECT_NEAR(area, rect.size().x * rect.size().y, 0.01f);
    }
}

TEST_F(NineSlice, AFillSlicesThePartThatShowsAndATurnTurnsEveryPiece) {
    uitest::rectOf(*card).sizeDelta = {200, 40};
    auto& face = uitest::imageOf(*card);
    face.fill = engine::Image::Fill::HorizontalFromLeft;
    face.fillAmount = 0.5f;
    card->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    frame();
    ASSERT_EQ(quads().size(), 9u);
    // The fill is applied before slicing, so the nine pieces divide the visible 100 units and the
    // border moves to the cut: 10 + 0.5 × 200 = 110. The card is turned by 90 degrees here, so
    // this also shows that a quad's corners are stored unturned, with the turn kept beside them.
    EXPECT_FLOAT_EQ(quads().back().max.x, 110.0f) << "half of the 200 units from x = 10";
    EXPECT_FLOAT_EQ(quads()[2].max.x - quads()[2].min.x, 12.0f) << "the right end is rounded too";
    for (const engine::UiQuad& piece : quads()) {
        EXPECT_FLOAT_EQ(piece.turn, quads().front().turn);
        EXPECT_EQ(piece.turnCentre, quads().front().turnCentre) << "one centre, so the pieces stay joined";
    }
    // Without this check the comparisons in the loop would also pass if every piece had a turn of
    // 0.
    EXPECT_NE(quads().front().turn, 0.0f);
}

TEST_F(NineSlice, ASpriteWithoutABorderStillStretchesWhole) {
    // borderUnits stays at 12, so it is the sprite's zero border alone that switches slicing off.
    sprite.border = 0;
    frame();
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].uvMax, glm::vec2(1.0f));
}

}  // namespace
