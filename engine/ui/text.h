// A text label: UTF-8 text drawn from a font's atlas inside its object's rectangle.
//
// `fontSize` is in reference units (scaled by the canvas like every size); alignment places
// the lines horizontally and the block vertically; with `wrap` on, lines break at spaces to
// fit the rectangle's width (a word wider than the line breaks between characters), and '\n'
// always breaks. The font is the default one unless set. With `caret` on, a thin bar in the
// text's colour stands after the last character (an input field's caret; shown on empty text
// too, where the text would start).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/font.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public UiGraphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string initial) : Text() { text = std::move(initial); }

    std::string text;
    float fontSize = 24.0f;
    glm::vec4 colour{1.0f};
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = false;
    bool caret = false;
    const Font* font = nullptr;  // nullptr: the default font

    const Font& usedFont() const { return font != nullptr ? *font : defaultFont(); }

    // Measurement in reference units: the widest line and the block's height without
    // wrapping, and the height when wrapped to `width`.
    float preferredWidth() const;
    float preferredHeight() const;
    float heightWrappedTo(float width) const;

    // The lines (byte ranges of `text`) when laid out at `pixelSize` into `width` pixels.
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    const std::vector<Line>& breakLines(float pixelSize, float width) const;

    void draw(UiDrawList& list, const UiRect& rect, float scale) override;

private:
    const std::vector<Line>& breakLinesWrapping(float pixelSize, float width, bool wrapLines) const;
    mutable std::vector<Line> lines_;  // reused each frame
};

}  // namespace engine
