// The download cache. See download_cache.h.
#include "game/effects/download_cache.h"

#include <filesystem>

namespace game {

std::shared_ptr<void> DownloadCache::hold() { return holds_; }

DownloadCache::ClearResult DownloadCache::clear(std::string* error) {
    if (inUse()) return ClearResult::InUse;
    std::error_code failure;
    if (!std::filesystem::exists(folder_, failure)) return ClearResult::Cleared;
    // Entries are removed one by one, never following a link out of the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, failure)) {
        std::filesystem::remove_all(entry.path(), failure);
        if (failure) break;
    }
    if (failure) {
        if (error) *error = failure.message();
        return ClearResult::Failed;
    }
    return ClearResult::Cleared;
}

}  // namespace game
