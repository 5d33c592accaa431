// A dropdown: a list of options and the chosen one. A click opens the list below the widget
// (drawn above every canvas, so nothing covers it); a click on a row chooses it, a click
// anywhere else closes it. `setValue` clamps to the options and tells onValueChanged only
// when the value changes. The chosen option's text goes to `caption` (a Text, normally a
// child; found among the children when not set).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class Dropdown : public Selectable {
public:
    Handle<Text> caption;
    glm::vec4 listColour{0.15f, 0.15f, 0.15f, 0.95f};
    glm::vec4 highlightColour{0.35f, 0.35f, 0.35f, 1.0f};
    glm::vec4 textColour{1.0f};
    UiEvent<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    int value() const { return value_; }
    void setValue(int value);
    const std::string& selectedText() const;

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded && !options_.empty(); }

    // The open list: each row as tall as the widget, below it.
    UiRect rowRect(std::size_t row) const;
    UiRect listRect() const;
    void drawList(UiDrawList& list) const;  // the UI system calls it after every canvas

    void click(const UiPointer& pointer) override;
    void focusLost() override { expanded_ = false; }
    void onCreate() override;
    void onDisable() override { expanded_ = false; }

private:
    void showCaption();
    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
