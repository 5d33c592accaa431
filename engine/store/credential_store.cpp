// The in-memory credential store and the choice of store at startup. See credential_store.h.
#include "engine/store/credential_store.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

std::optional<std::string> MemoryCredentialStore::get(std::string_view key) const {
    // The map's std::less<> compares a string_view with the stored strings directly, so a lookup
    // builds no temporary key.
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemoryCredentialStore::set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryCredentialStore::remove(std::string_view key) {
    auto found = values_.find(key);
    // Erasing goes through the iterator because std::map's erase by key takes no string_view
    // before C++23; an absent key changes nothing.
    if (found != values_.end()) values_.erase(found);
}

std::unique_ptr<CredentialStore> openCredentialStore(const std::string& profileFolder) {
    std::unique_ptr<CredentialStore> store;
    const char* forced = std::getenv("GASPOL_CREDENTIALS");
    // A string_view must not be built from a null pointer, so an unset variable becomes the empty
    // choice, which gives no warning.
    const std::string_view choice = forced != nullptr ? forced : "";
    if (choice != "file") {
        // A value such as "memory" is warned about, then handled as if unset.
        if (!choice.empty()) {
            logWarning("GASPOL_CREDENTIALS=", choice, " is not a known store; choosing one");
        }
        store = openSecretServiceCredentialStore();
    }
    if (!store) {
        store = std::make_unique<FileCredentialStore>(
            (std::filesystem::path(profileFolder) / "credentials.json").string());
    }
    logInfo("credential store: ", store->kind());
    return store;
}

}  // namespace engine
