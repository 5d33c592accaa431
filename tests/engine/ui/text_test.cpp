// Text measurement and line breaking against the real DejaVu Sans atlas.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace {

// Checks text widths, heights and line breaks against the default font. Expected values are mostly
// derived from the font's own `measure`, `advance` and `lineHeight`, so the tests state relations
// between sizes instead of fixed pixel counts. The `TextLines` fixture holds one label in a world,
// and its `lines` helper overwrites that label's text and wrap setting on every call.
const engine::Font& font() { return engine::defaultFont(); }

TEST(FontMeasure, WidthsFollowTheGlyphsAndTheSize) {
    ASSERT_TRUE(font().loaded());
    EXPECT_LT(font().measure("iiii", 24), font().measure("WWWW", 24));
    EXPECT_NEAR(font().measure("GASPOL", 48), 2.0f * font().measure("GASPOL", 24), 1e-3f);
    // The width is the plain sum of the advances, with no kerning for this pair.
    EXPECT_NEAR(font().measure("ab", 30), font().advance(U'a', 30) + font().advance(U'b', 30), 1e-4f);
    EXPECT_EQ(font().measure("", 24), 0.0f);
    EXPECT_GT(font().lineHeight(24), 24.0f * 0.9f);  // ascent + descent + gap: about the size
}

TEST(FontMeasure, Utf8AndCharactersOutsideTheAtlas) {
    EXPECT_NEAR(font().measure("é", 24), font().advance(U'é', 24), 1e-4f);  // two bytes, one glyph
    EXPECT_GT(font().advance(U'é', 24), 0.0f);
    EXPECT_NEAR(font().measure("漢", 24), font().advance(U'?', 24), 1e-4f);  // not in Latin-1
    // 0xC3 opens a two-byte UTF-8 sequence whose second byte never comes. It is measured as one
    // '?', and nothing past the end may be read.
    EXPECT_NEAR(font().measure("\xC3", 24), font().advance(U'?', 24), 1e-4f);  // cut-short sequence
}

TEST(FontLoading, AMissingFileGivesAnEmptyFontAndALogLine) {
    engine::Log::instance().startCapture();
    engine::FontSettings settings;
    settings.path = "no-such-font.ttf";
    engine::Font missing(settings);
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.measure("text", 24), 0.0f);
    EXPECT_TRUE(engine::Log::instance().capturedContains("font: cannot read no-such-font.ttf"));
    engine::Log::instance().stopCapture();
}

class TextLines : public ::testing::Test {
protected:
    engine::World world;
    // Must stay below `world`: members are initialised in declaration order, and this reference is
    // taken from an object in it.
    engine::Text& text = world.createObject("Label").addComponent<engine::Text>();

    std::vector<std::string> lines(const std::string& value, float width, bool wrap) {
        text.text = value;
        text.wrap = wrap;
        std::vector<std::string> out;
        // `breakLines` returns begin and end offsets into the text, with the end excluded, so the
        // same offsets cut `value`.
        for (const auto& line : text.breakLines(24, width)) out.push_back(value.substr(line.begin, line.end - line.begin));
        return out;
    }
};

TEST_F(TextLines, BreaksAtSpacesNewlinesAndInsideLongWords) {
    const float word = font().measure("RACER", 24);
    using Lines = std::vector<std::string>;
    // One and a half words leave no room for the second, and the space at the break belongs to
    // neither line.
    EXPECT_EQ(lines("RACER RACER", word * 1.5f, true), (Lines{"RACER", "RACER"}));
    EXPECT_EQ(lines("RACER RACER", word * 3.0f, true), (Lines{"RACER RACER"}));
    EXPECT_EQ(lines("RACER RACER", word * 1.5f, false), (Lines{"RACER RACER"}));  // no wrap: one line
    EXPECT_EQ(lines("A\nB", 1000, false), (Lines{"A", "B"}));
    EXPECT_EQ(lines("RACERRACER", word * 1.2f, true).size(), 2u);  // too long: cut between characters
    // Empty text still gives one line, an empty one, not an empty list.
    EXPECT_EQ(lines("", 100, true), (Lines{""}));
}

TEST_F(TextLines, PreferredSizesInReferenceUnits) {
    text.text = "GAS\nGASPOL";
    text.fontSize = 24;
    EXPECT_NEAR(text.preferredWidth(), font().measure("GASPOL", 24), 1e-3f);
    EXPECT_NEAR(text.preferredHeight(), 2 * font().lineHeight(24), 1e-3f);
    text.text = "one two three four";
    // The extra unit keeps rounding from pushing "two" down. The remaining words need at least one
    // more line, while the preferred height is that of a single line.
    EXPECT_GT(text.heightWrappedTo(font().measure("one two", 24) + 1), text.preferredHeight());
    EXPECT_FALSE(text.wrap);  // measuring wrapped leaves the setting alone
}

}  // namespace
