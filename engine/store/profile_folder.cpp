// Where the profile folder is. See resolveProfileFolder() in profile_store.h.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/store/profile_store.h"

namespace engine {

namespace {

// An environment variable that is set to something; an empty one counts as unset.
std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::string resolveProfileFolder(const std::optional<std::string>& flagValue) {
    if (flagValue && !flagValue->empty()) return *flagValue;
    if (auto home = environmentValue("GASPOL_HOME")) return *home;
    // The base-directory convention says a relative XDG_DATA_HOME is invalid and ignored.
    if (auto data = environmentValue("XDG_DATA_HOME"); data && data->front() == '/') {
        return (std::filesystem::path(*data) / "gaspol").string();
    }
    if (auto home = environmentValue("HOME")) {
        return (std::filesystem::path(*home) / ".local" / "share" / "gaspol").string();
    }
    throw std::runtime_error("no profile folder: pass --profile-dir or set GASPOL_HOME or HOME");
}

}  // namespace engine
