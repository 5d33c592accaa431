// The cache clearing on start. See load_assets_bundles.h.
#include "game/effects/load_assets_bundles.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/store/profile_store.h"

namespace game {

// Empties the download cache and logs the outcome. Unless a cache was set beforehand, it is
// derived from the folder of the profile store's file on first use and kept in `cache`, so later
// calls see the holds taken on that same object.
bool LoadAssetsBundles::ClearCache() {
    if (!cache) {
        // With no profile open `cache` stays unset, so a later call tries again.
        if (!engine::hasProfileStore()) return false;
        const std::string profileFolder = std::filesystem::path(engine::profileStore().path()).parent_path().string();
        cache = std::make_shared<DownloadCache>(DownloadCache::inProfileFolder(profileFolder));
    }
    std::string error;
    switch (cache->clear(&error)) {
        case DownloadCache::ClearResult::Cleared:
            engine::logInfo("Successfully cleaned the cache");
            return true;
        case DownloadCache::ClearResult::InUse:
            engine::logInfo("Cache is being used");
            return false;
        case DownloadCache::ClearResult::Failed:
            engine::logWarning("the download cache ", cache->folder(), " was not cleaned: ", error);
            return false;
    }
    return false;
}

}  // namespace game
