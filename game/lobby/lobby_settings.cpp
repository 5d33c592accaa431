// See lobby_settings.h.
#include "game/lobby/lobby_settings.h"

#include "engine/core/log.h"
#include "game/backend/env.h"

namespace game {

std::optional<std::string> LobbySettings::developerCode() {
    auto code = Env::setting("GASPOL_DEVELOPER_CODE", "developer_code");
    if (!code) return std::nullopt;
    bool printable = !code->empty() && code->size() <= 64;
    // The bounds leave out the space (0x20) and delete (0x7F). A byte from 0x80 up fails either
    // way: as a negative value where char is signed, as too large where it isn't.
    for (const char c : *code) printable = printable && c > 0x20 && c < 0x7F;
    if (!printable) {
        engine::logWarning("developer code ignored: 1 to 64 printable characters without spaces");
        return std::nullopt;
    }
    // Registered before the caller receives the code; a rejected value never gets here.
    engine::Log::instance().addSecret(*code);
    return code;
}

std::optional<std::string> LobbySettings::socialPage() { return Env::setting("GASPOL_SOCIAL_URL", "social_url"); }

std::optional<std::string> LobbySettings::storePage() { return Env::setting("GASPOL_STORE_URL", "store_url"); }

}  // namespace game
