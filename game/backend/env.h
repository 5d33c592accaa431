// Where the game server is: `Env::base_url`, set once for the run.
//
// Chosen, first match wins: an explicit `setBaseUrl` (the `--server URL` flag), the
// GASPOL_SERVER environment variable, the "server_url" of the settings file, and the default
// "http://127.0.0.1:3000". The address must be http:// or https://; a trailing slash is
// dropped, since every path is appended to it as is. A bad value is logged and skipped.
#pragma once

#include <optional>
#include <string>

namespace game {

class Env {
public:
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:3000";

    // The base URL; worked out on the first call and then fixed.
    static const std::string& base_url();
    // The override of the command line; takes effect at once.
    static bool setBaseUrl(const std::string& url);
    // The settings file (settings.json) read when no override or environment value is set.
    static void useSettingsFile(const std::string& path);
    // A text setting: the environment variable when set and not empty, else the settings
    // file's text at `key`, else nothing. Read afresh on every call.
    static std::optional<std::string> setting(const char* environmentVariable, const char* key);
    // A yes/no setting of the settings file (e.g. "ghost": false); nothing when it is absent
    // or not a boolean. Read afresh on every call.
    static std::optional<bool> flag(const char* key);
    // Forgets the chosen URL and the settings file (tests).
    static void reset();

    // A normalised http(s) URL without the trailing slash, or nothing when `url` is not one.
    static std::optional<std::string> normalise(const std::string& url);

    static std::string config;  // carried, never read
};

}  // namespace game
