// Dropdown: value, caption, the open list's rows and their drawing.
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Empty string that outlives every call, so selectedText can return a reference even when there
// are no options.
const std::string kNoOption;
}

void Dropdown::onCreate() {
    if (caption.empty()) {
        if (Text* found = gameObject().getComponentInChildren<Text>(true)) caption = found;
    }
    showCaption();
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // The old index is kept where it still fits: value 5 with 3 new options becomes 2. With no
    // options the upper bound is max(0, -1) = 0, so the value rests at 0. This path does not fire
    // onValueChanged, even if the index moves.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (options_.empty()) expanded_ = false;
    showCaption();
}

void Dropdown::setValue(int value) {
    const int clamped = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (clamped == value_) return;
    // Value and caption are both updated before the event, so a listener that reads the dropdown
    // sees the new choice.
    value_ = clamped;
    showCaption();
    onValueChanged.invokeWrapped([&](auto&& call) { world().guard(this, "onValueChanged", call); }, value_);
}

const std::string& Dropdown::selectedText() const {
    return options_.empty() ? kNoOption : options_[static_cast<std::size_t>(value_)];
}

void Dropdown::showCaption() {
    if (Text* shown = caption.get()) shown->text = selectedText();
}

// Rows stack down from the widget's bottom edge at the widget's own height: a widget spanning y
// 100 to 140 puts row 0 at 140 to 180 and row 1 at 180 to 220. The row index is not checked
// against the options.
UiRect Dropdown::rowRect(std::size_t row) const {
    const RectTransform* layout = getComponent<RectTransform>();
    if (layout == nullptr) return {};
    UiRect rect = layout->rect();
    const float height = rect.size().y;
    rect.min.y = layout->rect().max.y + height * static_cast<float>(row);
    rect.max.y = rect.min.y + height;
    return rect;
}

UiRect Dropdown::listRect() const {
    // Also keeps size() - 1 below from wrapping around on an empty list.
    if (options_.empty()) return {};
    return {rowRect(0).min, rowRect(options_.size() - 1).max};
}

void Dropdown::click(const UiPointer& pointer) {
    if (!expanded_) {
        setExpanded(true);
        return;
    }
    for (std::size_t row = 0; row < options_.size(); ++row) {
        if (rowRect(row).contains(pointer.position)) {
            // Closed before setValue, so onValueChanged listeners see a closed list and one that
            // reopens it is not overruled here.
            expanded_ = false;
            setValue(static_cast<int>(row));
            return;
        }
    }
    expanded_ = false;  // a click on the widget itself closes the list
}

void Dropdown::drawList(UiDrawList& list) const {
    if (!expanded_) return;
    const RectTransform* layout = getComponent<RectTransform>();
    const Text* style = caption.get();
    const float scale = layout != nullptr ? layout->scale() : 1.0f;
    const float pixelSize = (style != nullptr ? style->fontSize : 24.0f) * scale;
    const Font& font = style != nullptr ? style->usedFont() : defaultFont();
    for (std::size_t row = 0; row < options_.size(); ++row) {
        const UiRect rect = rowRect(row);
        UiQuad background;
        background.min = rect.min;
        background.max = rect.max;
        background.colour = static_cast<int>(row) == value_ ? highlightColour : listColour;
        list.quads.push_back(background);
        const float inset = 8.0f * scale;
        // The pen sits on the baseline: half a line above the row's centre is the line's top, and
        // the ascent leads down from there. Centre 160, line height 28 and ascent 22 give 160 - 14
        // + 22 = 168.
        glm::vec2 pen(rect.min.x + inset,
                      rect.centre().y - font.lineHeight(pixelSize) * 0.5f + font.ascent(pixelSize));
        const std::string& option = options_[row];
        for (std::size_t at = 0; at < option.size();) {
            const char32_t c = nextCodepoint(option, at);
            UiQuad glyph;
            if (font.glyphQuad(c, pen, pixelSize, glyph)) {
                glyph.colour = textColour;
                // Clipping to the row cuts off an option wider than the widget.
                glyph.clipMin = rect.min;
                glyph.clipMax = rect.max;
                list.quads.push_back(glyph);
            }
            // Advances even when no quad was made, otherwise spaces would take no width.
            pen.x += font.advance(c, pixelSize);
        }
    }
}

}  // namespace engine
