// Line breaking and glyph quads for Text.
#include "engine/ui/text.h"

#include <algorithm>
#include <limits>

namespace engine {

// Splits UTF-8 text into lines held as byte ranges, then turns those lines into quads. Drawing and
// all three measurements run the same breaking pass, which refills the shared `lines_` and returns
// a reference to it, so a result holds only until the next measurement or draw of the same Text.
// Measuring uses the unscaled font size; drawing uses the size times the canvas scale, against a
// width in pixels.
const std::vector<Text::Line>& Text::breakLines(float pixelSize, float width) const {
    return breakLinesWrapping(pixelSize, width, wrap);
}

const std::vector<Text::Line>& Text::breakLinesWrapping(float pixelSize, float width, bool wrapLines) const {
    lines_.clear();
    const Font& f = usedFont();
    const bool wrapping = wrapLines && width > 0.0f;
    std::size_t lineBegin = 0;
    float lineWidth = 0.0f;
    std::size_t lastSpace = std::string::npos;  // byte index of the last space on this line
    float widthAtSpace = 0.0f;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t here = at;
        const char32_t c = nextCodepoint(text, at);
        if (c == U'\n') {
            lines_.push_back({lineBegin, here, lineWidth});
            lineBegin = at;
            lineWidth = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        const float advance = f.advance(c, pixelSize);
        // A space never starts a break, so spaces may hang over the edge. The first character of a
        // line is accepted however wide it is, so a very narrow width still moves forward.
        if (wrapping && c != U' ' && lineWidth + advance > width && here > lineBegin) {
            // With advances of 10 and a width of 45, "ab cd" overflows at 'd': the line {0, 2, 20}
            // is stored, the next begins at byte 3, and the carried "c" is measured again before
            // 'd' is added below.
            if (lastSpace != std::string::npos) {
                // Break at the last space: it is dropped, the rest of the word moves down.
                lines_.push_back({lineBegin, lastSpace, widthAtSpace});
                lineBegin = lastSpace + 1;
                lineWidth = f.measure(std::string_view(text).substr(lineBegin, here - lineBegin), pixelSize);
            } else {
                lines_.push_back({lineBegin, here, lineWidth});
                lineBegin = here;
                lineWidth = 0.0f;
            }
            lastSpace = std::string::npos;
        }
        if (c == U' ') {
            lastSpace = here;
            widthAtSpace = lineWidth;
        }
        lineWidth += advance;
    }
    // Pushed even for empty text or after a final '\n', so there is at least one line; draw relies
    // on this when it subtracts one from the count.
    lines_.push_back({lineBegin, text.size(), lineWidth});
    return lines_;
}

float Text::preferredWidth() const {
    float widest = 0.0f;
    for (const Line& line : breakLinesWrapping(fontSize, 0.0f, false)) widest = std::max(widest, line.width);
    return widest;
}

float Text::preferredHeight() const {
    return static_cast<float>(breakLinesWrapping(fontSize, 0.0f, false).size()) * usedFont().lineHeight(fontSize);
}

float Text::heightWrappedTo(float width) const {
    return static_cast<float>(breakLinesWrapping(fontSize, width, true).size()) * usedFont().lineHeight(fontSize);
}

void Text::draw(UiDrawList& list, const UiRect& rect, float scale) {
    if (text.empty() && !caret) return;
    const Font& f = usedFont();
    const float pixelSize = fontSize * scale;
    const std::vector<Line>& lines = breakLines(pixelSize, rect.size().x);
    const float lineHeight = f.lineHeight(pixelSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.min.y;
    // A block of 40 in a rectangle of 100 starts 30 down. A block taller than the rectangle gets a
    // negative offset and spills over both edges equally.
    if (vertical == VerticalAlign::Middle) top = rect.min.y + (rect.size().y - blockHeight) * 0.5f;
    if (vertical == VerticalAlign::Bottom) top = rect.max.y - blockHeight;

    float baseline = top + f.ascent(pixelSize);
    // Declared outside the loop because the caret needs the position where the last line ended.
    float x = rect.min.x;
    for (const Line& line : lines) {
        x = rect.min.x;
        if (horizontal == HorizontalAlign::Centre) x = rect.min.x + (rect.size().x - line.width) * 0.5f;
        if (horizontal == HorizontalAlign::Right) x = rect.max.x - line.width;
        for (std::size_t at = line.begin; at < line.end;) {
            const char32_t c = nextCodepoint(text, at);
            UiQuad quad;
            // A character without a quad still advances the pen, which is how blanks take up room.
            if (f.glyphQuad(c, {x, baseline}, pixelSize, quad)) {
                quad.colour = colour;
                list.quads.push_back(quad);
            }
            x += f.advance(c, pixelSize);
        }
        baseline += lineHeight;
    }
    if (caret) {
        // After the last glyph's advance, as tall as a line; never thinner than one pixel.
        const float lastTop = top + lineHeight * static_cast<float>(lines.size() - 1);
        UiQuad bar;
        bar.min = {x + 0.04f * pixelSize, lastTop + 0.1f * lineHeight};
        bar.max = {bar.min.x + std::max(1.0f, 0.07f * pixelSize), lastTop + 0.9f * lineHeight};
        bar.colour = colour;
        list.quads.push_back(bar);
    }
}

}  // namespace engine
