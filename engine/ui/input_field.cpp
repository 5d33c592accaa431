// InputField: focus, typing within the limit, submit, the placeholder and the caret.
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

// Counts with the same decoder that draws the text, so a broken sequence counts as the single '?'
// it shows as.
std::size_t countCodepoints(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        nextCodepoint(utf8, at);
        ++count;
    }
    return count;
}

void InputField::onCreate() {
    if (display.empty()) {
        if (Text* found = gameObject().getComponentInChildren<Text>(true)) display = found;
    }
    // Shows text that was set before the display was found, without firing onValueChanged.
    if (display) display->text = text_;
    showEmptiness();
}

bool InputField::caretLitAt(double seconds) {
    if (seconds < 0.0) return true;
    // The period is 1 second: 0.3 is lit, 0.7 is dark, and 1.2 wraps to 0.2 and is lit again.
    return std::fmod(seconds, 2.0 * kCaretHalfPeriod) < kCaretHalfPeriod;
}

void InputField::onUpdate() {
    Text* shown = display.get();
    if (shown == nullptr) return;
    shown->caret = focused_ && caretLitAt(world().time().realtimeSinceStartup - blinkSince_);
}

void InputField::showEmptiness() {
    if (Text* hint = placeholder.get()) hint->setEnabled(text_.empty());
}

void InputField::restartBlink() {
    blinkSince_ = world().time().realtimeSinceStartup;
    if (Text* shown = display.get()) shown->caret = focused_;
}

void InputField::fire(UiEvent<const std::string&>& event, const char* name) {
    event.invokeWrapped([&](auto&& call) { world().guard(this, name, call); }, text_);
}

void InputField::changed() {
    // Display, placeholder and caret are all brought up to date before listeners run.
    if (Text* shown = display.get()) shown->text = text_;
    showEmptiness();
    restartBlink();
    fire(onValueChanged, "onValueChanged");
}

void InputField::setText(std::string_view text) {
    std::string cut;
    std::size_t at = 0, count = 0;
    // Stepping by codepoint makes the cut fall between characters: limit 3 on "héllo" stops at
    // byte 4 and keeps "hél". Unlike typeText, control characters are kept.
    while (at < text.size() && (characterLimit <= 0 || count < static_cast<std::size_t>(characterLimit))) {
        nextCodepoint(text, at);
        ++count;
    }
    cut.assign(text.substr(0, at));
    if (cut == text_) return;
    text_ = std::move(cut);
    changed();
}

void InputField::focus() {
    // Focusing an already focused field does nothing, so the blink is not restarted.
    if (focused_ || !receivesPointers()) return;
    focused_ = true;
    restartBlink();
}

void InputField::unfocus() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls unfocus again returns at once and
    // onEndEdit fires once per focus.
    focused_ = false;
    if (Text* shown = display.get()) shown->caret = false;
    fire(onEndEdit, "onEndEdit");
}

void InputField::typeText(std::string_view utf8) {
    if (utf8.empty()) return;
    std::size_t count = countCodepoints(text_);
    bool any = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t begin = at;
        const char32_t c = nextCodepoint(utf8, at);
        if (c < 0x20) continue;  // control characters are keys, not text
        // Typing past the limit keeps what already fitted and drops the rest.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        text_.append(utf8.substr(begin, at - begin));
        ++count;
        any = true;
    }
    // One event for the whole batch, and none if nothing was accepted.
    if (any) changed();
}

void InputField::backspace() {
    if (text_.empty()) return;
    // Walks back over continuation bytes (10xxxxxx) to the lead byte: in 61 C3 A9 the cut moves
    // from 2 to 1, leaving 61.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    changed();
}

void InputField::submit() {
    // onSubmit fires while the field is still focused, then onEndEdit follows through unfocus. On
    // an unfocused field only onSubmit fires.
    fire(onSubmit, "onSubmit");
    unfocus();
}

}  // namespace engine
