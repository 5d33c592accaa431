// The title scene's settings, read like the server address (game/backend/env.h): an
// environment variable first, then the profile folder's settings.json.
//
//   developer code  GASPOL_DEVELOPER_CODE  "developer_code"  unset = disabled
//   social page     GASPOL_SOCIAL_URL      "social_url"      unset = the button does nothing
//   store page      GASPOL_STORE_URL       "store_url"       unset = no store page opened
//
// A developer code must be 1 to 64 printable ASCII characters without spaces; any other value
// is ignored (and logged without the value). The code is registered with the log's redactor,
// since whoever knows it can mint coins.
#pragma once

#include <optional>
#include <string>

namespace game {

struct LobbySettings {
    static std::optional<std::string> developerCode();
    static std::optional<std::string> socialPage();
    static std::optional<std::string> storePage();
};

}  // namespace game
