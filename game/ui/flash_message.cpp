// The in-race flash message. See flash_message.h.
#include "game/ui/flash_message.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

engine::Handle<FlashMessage> FlashMessage::instance;

void FlashMessage::onCreate() {
    if (instance.empty()) instance = this;
}

void FlashMessage::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void FlashMessage::ShowFlashMessageonGame(const std::string& message, float delay) {
    text = message;
    show();
    invoke("ClearFlash", delay, [this] {
        text.clear();
        show();
    });
}

void FlashMessage::show() {
    if (auto* widget = gameObject().getComponent<engine::Text>()) widget->text = text;
}

}  // namespace game
