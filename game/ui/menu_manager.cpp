// The panel switcher. See menu_manager.h.
#include "game/ui/menu_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/message_alert_handler.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Keeps the scene's panels in one ordered list and switches between them by name. Normal menus go
// through OpenMenu(), which closes the other open panels first; alerts go through
// openAlertNamed(), which closes nothing. Both rely on each panel's `open` flag, which onCreate()
// brings into line with the panel's visibility before the first switch.
engine::Handle<MenuManager> MenuManager::Instance;

void MenuManager::onCreate() {
    if (menus.empty()) {
        for (Menu* menu : findAllComponentsInScene<Menu>(world())) menus.emplace_back(menu);
    }
    // A panel built visible, or marked open, starts open; its visibility then follows `open`.
    for (const auto& entry : menus) {
        if (Menu* menu = entry.get()) {
            // activeSelf() is the panel's own flag, so a visible panel under a hidden parent still
            // counts as open.
            menu->open = menu->open || menu->gameObject().activeSelf();
            menu->gameObject().setActive(menu->open);
        }
    }
    Instance = this;
    engine::logInfo("Menumanager initialized");
}

void MenuManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

// Walks the list once, opening matches and closing the rest. With namesakes, opening the second
// closes the first through the other overload.
void MenuManager::OpenMenu(std::string_view menuName) {
    engine::logInfo("Menumanager Open Menu ", menuName);
    for (const auto& entry : menus) {
        Menu* menu = entry.get();
        if (menu == nullptr) continue;  // its panel is gone
        if (menu->menuName == menuName) {
            OpenMenu(*menu);
        } else if (menu->open) {
            CloseMenu(*menu);
        }
    }
}

void MenuManager::OpenMenu(Menu& menu) {
    // An open panel returns here without closing others; the by-name overload closes those in its
    // own walk.
    if (menu.open) return;
    for (const auto& entry : menus) {
        // `menu` itself is not open at this point, so the loop cannot close it.
        if (Menu* other = entry.get(); other != nullptr && other->open) CloseMenu(*other);
    }
    menu.Open();
}

// Menu::Close() clears `open` before hiding the object, so a panel whose setActive() throws still
// counts as closed in later switches.
void MenuManager::CloseMenu(Menu& menu) {
    try {
        menu.Close();
    } catch (const std::exception&) {
        // A panel that cannot be hidden stays as it is; switching goes on.
    }
}

Menu* MenuManager::GetMenu(std::string_view menuName) const {
    for (const auto& entry : menus) {
        if (Menu* menu = entry.get(); menu != nullptr && menu->menuName == menuName) return menu;
    }
    return nullptr;
}

void MenuManager::OpenAlert(const std::string& messageText) { openAlertNamed(kAlertWithAds, messageText); }

void MenuManager::OpenAlertWithoutAds(const std::string& messageText) { openAlertNamed(kAlertWithoutAds, messageText); }

void MenuManager::CloseAlert(std::string_view menuName) {
    closeAllNamed(menuName);
    closeAllNamed(kAlertWithoutAds);
}

// Calls Menu::Open() directly, because OpenMenu() would close the menu the alert is meant to
// cover. Without a registered handler the alert still opens, and its text is only logged.
void MenuManager::openAlertNamed(std::string_view name, const std::string& messageText) {
    for (const auto& entry : menus) {
        if (Menu* menu = entry.get(); menu != nullptr && menu->menuName == name) menu->Open();
    }
    if (MessageAlertHandler* handler = MessageAlertHandler::Instance.get()) {
        handler->SetMessage(messageText);
    } else {
        engine::logWarning("alert without a message handler: ", messageText);
    }
}

// Does not look at `open`, so a panel shown by other means is hidden too, and closing one already
// closed only logs and hides it again.
void MenuManager::closeAllNamed(std::string_view name) {
    for (const auto& entry : menus) {
        if (Menu* menu = entry.get(); menu != nullptr && menu->menuName == name) {
            engine::logInfo("CloseAlert ", name);
            CloseMenu(*menu);
        }
    }
}

}  // namespace game
