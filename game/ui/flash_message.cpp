// The in-race flash message. See flash_message.h.
#include "game/ui/flash_message.h"

#include "engine/core/game_object.h"

namespace game {

engine::Handle<FlashMessage> FlashMessage::instance;

void FlashMessage::onCreate() {
    if (instance.empty()) instance = this;
    if (message.empty()) message = engine::Handle<engine::Text>(gameObject().getComponent<engine::Text>());
}

void FlashMessage::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void FlashMessage::ShowFlashMessageonGame(const std::string& shown, float delay) {
    text = shown;
    show();
    // A new delayed call each time; an earlier flash's call still runs and empties this text.
    invoke("ClearFlash", delay, [this] {
        text.clear();
        show();
    });
}

void FlashMessage::show() {
    if (message.empty()) message = engine::Handle<engine::Text>(gameObject().getComponent<engine::Text>());
    if (engine::Text* widget = message.get()) widget->text = text;
}

}  // namespace game
