// Opening the lobby's alerts. See lobby_alerts.h.
#include "game/lobby/lobby_alerts.h"

#include "engine/core/log.h"
#include "game/ui/menu_manager.h"

namespace game::alerts {

// The manager is looked up at call time and nothing is queued: a text logged for want of a manager
// isn't shown later.
void openWithAds(const std::string& text) {
    if (MenuManager* menus = MenuManager::Instance.get()) {
        menus->OpenAlert(text);
    } else {
        engine::logWarning("no menu manager for the alert: ", text);
    }
}

// Differs from openWithAds only in the manager's method it calls.
void openWithoutAds(const std::string& text) {
    if (MenuManager* menus = MenuManager::Instance.get()) {
        menus->OpenAlertWithoutAds(text);
    } else {
        engine::logWarning("no menu manager for the alert: ", text);
    }
}

}  // namespace game::alerts
