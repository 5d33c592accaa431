// The alerts' text holder. See message_alert_handler.h.
#include "game/ui/message_alert_handler.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Connects the alerts' text widget and close buttons to the menu manager. Creation registers the
// newest handler, finds the text widget if none is set and binds the two kinds of close button.
// MenuManager then passes alert text in through SetMessage(), and clicks go back to its
// CloseAlert().
engine::Handle<MessageAlertHandler> MessageAlertHandler::Instance;

void MessageAlertHandler::onCreate() {
    Instance = this;
    if (messageText.empty()) {
        engine::logInfo("null null 18");
        // Searched for only when the scene set no widget. If the object is not found,
        // `messageText` stays empty and SetMessage() logs a warning instead.
        if (engine::GameObject* pesan = findInScene(world(), "pesan")) {
            messageText = engine::Handle<engine::Text>(pesan->getComponent<engine::Text>());
        }
    }
    // The callbacks hold a handle rather than `this`, so a click after this handler is destroyed
    // does nothing.
    const engine::Handle<MessageAlertHandler> self(this);
    bindButtons(world(), "CloseAlert", [self] {
        if (MessageAlertHandler* handler = self.get()) handler->CloseMe();
    });
    bindButtons(world(), "CloseAlertWithoutAds", [self] {
        if (MessageAlertHandler* handler = self.get()) handler->CloseMeWithoutAds();
    });
}

void MessageAlertHandler::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void MessageAlertHandler::CloseMe() {
    if (MenuManager* manager = MenuManager::Instance.get()) manager->CloseAlert(kAlertWithAds);
}

// Makes the same call as CloseMe(): CloseAlert() closes the panels of the name it is given and
// then the alerts without ads, so either button clears both kinds.
void MessageAlertHandler::CloseMeWithoutAds() {
    engine::logInfo("CloseMeWithoutAds");
    if (MenuManager* manager = MenuManager::Instance.get()) manager->CloseAlert(kAlertWithAds);
}

void MessageAlertHandler::SetMessage(const std::string& text) {
    if (engine::Text* widget = messageText.get()) {
        widget->text = text;
    } else {
        engine::logWarning("alert message without a text widget: ", text);
    }
}

// A missing widget gives an empty string, the same as a widget with no text.
std::string MessageAlertHandler::message() const {
    const engine::Text* widget = messageText.get();
    return widget != nullptr ? widget->text : std::string();
}

}  // namespace game
