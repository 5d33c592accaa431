// A one-line text field. A pointer down on it gives it focus (and takes focus from any other
// field); while focused it takes the frame's typed text, Backspace removes the last character
// and Return submits. `characterLimit` (0: none) counts characters, not bytes. The shown text
// goes to `display` (a Text, normally a child; found among the children when not set).
//
// `placeholder` (a dim Text, optional) shows only while the field is empty. While focused, the
// display draws a caret at the end of the text that blinks 0.5 s on, 0.5 s off in real time
// (so it blinks in a paused game too), starting lit at the focus and at every edit.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class InputField : public Selectable {
public:
    int characterLimit = 0;
    Handle<Text> display;
    Handle<Text> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onSubmit;
    UiEvent<const std::string&> onEndEdit;  // focus lost or submitted

    const std::string& text() const { return text_; }
    void setText(std::string_view text);  // cut to the limit; tells onValueChanged when it changes

    bool focused() const { return focused_; }
    bool caretShown() const { return display && display->caret; }
    // Whether the caret is lit `seconds` after the focus or the last edit.
    static bool caretLitAt(double seconds);
    static constexpr double kCaretHalfPeriod = 0.5;
    void focus();
    void unfocus();

    // What the keyboard does while focused (also what automation's `type` uses).
    void typeText(std::string_view utf8);
    void backspace();
    void submit();

    void pointerDown(const UiPointer&) override { focus(); }
    void focusLost() override { unfocus(); }
    void onCreate() override;
    void onUpdate() override;
    void onDisable() override { unfocus(); }

private:
    void changed();
    void showEmptiness();
    void restartBlink();
    void fire(UiEvent<const std::string&>& event, const char* name);
    std::string text_;
    bool focused_ = false;
    double blinkSince_ = 0.0;  // real time the caret was last lit afresh
};

std::size_t countCodepoints(std::string_view utf8);

}  // namespace engine
