// InputField: focus, typing within the limit, submit.
#include "engine/ui/input_field.h"

#include "engine/core/world.h"

namespace engine {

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
    if (display) display->text = text_;
}

void InputField::fire(UiEvent<const std::string&>& event, const char* name) {
    event.invokeWrapped([&](auto&& call) { world().guard(this, name, call); }, text_);
}

void InputField::changed() {
    if (Text* shown = display.get()) shown->text = text_;
    fire(onValueChanged, "onValueChanged");
}

void InputField::setText(std::string_view text) {
    std::string cut;
    std::size_t at = 0, count = 0;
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
    if (!focused_ && receivesPointers()) focused_ = true;
}

void InputField::unfocus() {
    if (!focused_) return;
    focused_ = false;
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
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        text_.append(utf8.substr(begin, at - begin));
        ++count;
        any = true;
    }
    if (any) changed();
}

void InputField::backspace() {
    if (text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    changed();
}

void InputField::submit() {
    fire(onSubmit, "onSubmit");
    unfocus();
}

}  // namespace engine
