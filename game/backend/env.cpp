// The game server's base URL. See env.h.
#include "game/backend/env.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/json/bounded_json.h"

namespace game {

namespace {
// Resolves the server address once and answers other settings on demand. The address is cached in
// `chosen`, while `settingsPath` is only remembered and the file behind it is parsed again for
// each lookup. A settings path therefore has to be given before the first base_url() call if its
// "server_url" is to count, whereas setting() and flag() pick it up at any time.
std::optional<std::string> chosen;
std::string settingsPath;

std::optional<nlohmann::json> settingsValue(const char* key) {
    if (settingsPath.empty()) return std::nullopt;
    // The error_code overload reports failure without throwing, so a file that is absent or can't
    // be examined counts as having no settings, without a warning.
    if (std::error_code absent; !std::filesystem::exists(settingsPath, absent)) return std::nullopt;
    const engine::BoundedJson read = engine::readBoundedJsonFile(settingsPath);
    if (!read.isObject()) {
        engine::logWarning("settings unreadable (", read.ok() ? "not an object" : read.refusal, "): ", settingsPath,
                           "; using the defaults");
        return std::nullopt;
    }
    const nlohmann::json& settings = *read.value;
    const auto found = settings.find(key);
    if (found == settings.end()) return std::nullopt;
    // Returned by copy, because the parsed document ends with this call.
    return *found;
}

std::optional<std::string> fromSettings(const char* key) {
    const auto value = settingsValue(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}
}  // namespace

std::string Env::config;

std::optional<std::string> Env::normalise(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0;
    const bool https = url.rfind("https://", 0) == 0;
    if (!http && !https) return std::nullopt;
    if (url.size() > 2048) return std::nullopt;
    for (const char c : url) {
        // The cast keeps UTF-8 bytes above 0x7F from turning negative where char is signed, which
        // would reject them as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    }
    std::string normal = url;
    while (!normal.empty() && normal.back() == '/') normal.pop_back();
    if (normal.size() <= std::string(https ? "https://" : "http://").size()) return std::nullopt;
    return normal;
}

// The reference points into `chosen`, so it must not be kept across reset().
const std::string& Env::base_url() {
    if (chosen) return *chosen;
    auto accept = [](const std::optional<std::string>& candidate, const char* source) -> bool {
        if (!candidate) return false;
        // Only a candidate that normalises is stored; a refused one leaves `chosen` empty and the
        // next source gets its turn.
        if (auto normal = normalise(*candidate)) {
            chosen = *normal;
            return true;
        }
        engine::logWarning("server address from ", source, " ignored: not an http(s) URL");
        return false;
    };
    const char* environment = std::getenv("GASPOL_SERVER");
    if (environment && accept(std::string(environment), "GASPOL_SERVER")) return *chosen;
    if (accept(fromSettings("server_url"), "settings")) return *chosen;
    chosen = kDefaultBaseUrl;
    return *chosen;
}

bool Env::setBaseUrl(const std::string& url) {
    auto normal = normalise(url);
    if (!normal) {
        engine::logWarning("server address ignored: not an http(s) URL");
        return false;
    }
    chosen = *normal;
    return true;
}

void Env::useSettingsFile(const std::string& path) { settingsPath = path; }

std::optional<std::string> Env::setting(const char* environmentVariable, const char* key) {
    const char* environment = std::getenv(environmentVariable);
    if (environment != nullptr && *environment != '\0') return std::string(environment);
    return fromSettings(key);
}

std::optional<bool> Env::flag(const char* key) {
    const auto value = settingsValue(key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

void Env::reset() {
    chosen.reset();
    settingsPath.clear();
}

}  // namespace game
