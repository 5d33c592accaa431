// Clears the download cache before its first frame: "Successfully cleaned the cache", or
// "Cache is being used" when a download holds it and it stays as it is.
//
// It also names the development server's engine-model bundle ("mesin_prefab", plain HTTP on
// port 9999, path "/model"), which nothing downloads: the game runs only its own code, and
// content from a local-network server without transport security is not something to load.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/effects/download_cache.h"

namespace game {

class LoadAssetsBundles : public engine::Component {
public:
    static constexpr const char* kBundleName = "mesin_prefab";
    static constexpr int kBundlePort = 9999;
    static constexpr const char* kBundlePath = "/model";

    // The cache to clear; none set: the one in the profile folder (when a profile is open).
    std::shared_ptr<DownloadCache> cache;

    void onStart() override { ClearCache(); }
    // True when the cache was emptied.
    bool ClearCache();
};

}  // namespace game
