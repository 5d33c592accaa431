// The title scene's panel switcher: opens menus by name, and the two alerts over them.
//
// The newest created registers as `Instance` and logs "Menumanager initialized". `menus` is
// the ordered list of the scene's panels; when the scene leaves it empty, every Menu of the
// world (hidden ones included) is taken in scene order at creation. Opening a menu closes
// every other open panel, alerts included; an alert opens over the current menu. The alert's
// text goes to the registered MessageAlertHandler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/ui/menu.h"

namespace game {

inline constexpr const char* kAlertWithAds = "pesanalert";
inline constexpr const char* kAlertWithoutAds = "pesanalertwithoutads";

class MenuManager : public engine::Component {
public:
    static engine::Handle<MenuManager> Instance;

    std::vector<engine::Handle<Menu>> menus;

    void onCreate() override;
    void onDestroy() override;

    // Opens every panel named `menuName` (the last of several namesakes stays open) and
    // closes every other open panel. A name no panel has closes everything.
    void OpenMenu(std::string_view menuName);
    // Nothing when `menu` is open already; else closes every open panel, then opens it.
    void OpenMenu(Menu& menu);
    void CloseMenu(Menu& menu);
    // The first panel with that name, or nullptr.
    Menu* GetMenu(std::string_view menuName) const;

    // Opens the alert with (or without) the advertisement offer over the current menu and
    // shows `messageText` in it.
    void OpenAlert(const std::string& messageText);
    void OpenAlertWithoutAds(const std::string& messageText);
    // Closes every panel named `menuName`, then every alert without ads.
    void CloseAlert(std::string_view menuName);

private:
    void openAlertNamed(std::string_view name, const std::string& messageText);
    void closeAllNamed(std::string_view name);
};

}  // namespace game
