// See system_browser.h.
#include "game/services/system_browser.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace game {

// Checks a web address and hands it to the world's browser system, or to one shared desktop
// browser. The scheme must be lower case and the length at most 2048 bytes; the unsigned cast lets
// UTF-8 bytes from 0x80 up pass where char is signed.
bool SystemBrowser::acceptable(std::string_view url) {
    const bool scheme = url.starts_with("http://") || url.starts_with("https://");
    if (!scheme || url.size() > 2048) return false;
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool DesktopBrowser::openUrl(const std::string& url) {
    if (!acceptable(url)) {
        engine::logWarning("browser: address refused, not an http(s) URL");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::logWarning("browser: could not open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

SystemBrowser& systemBrowser(const engine::World& world) {
    if (SystemBrowser* installed = world.findSystem<SystemBrowser>()) return *installed;
    // Made on first use and shared by the worlds that have no browser system.
    static DesktopBrowser desktop;
    return desktop;
}

}  // namespace game
