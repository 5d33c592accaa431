// Opening a web page (the makers' social page, the store page) in the system browser.
//
// A world system: tests add a fake; a world without one uses the desktop browser (SDL's
// open-URL). Only http:// and https:// addresses without spaces or control characters are
// opened; anything else is refused and logged.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game {

class SystemBrowser : public engine::WorldSystem {
public:
    // False when the address is refused or the platform could not open it.
    virtual bool openUrl(const std::string& url) = 0;
    static bool acceptable(std::string_view url);
};

class DesktopBrowser : public SystemBrowser {
public:
    bool openUrl(const std::string& url) override;
};

SystemBrowser& systemBrowser(const engine::World& world);

}  // namespace game
