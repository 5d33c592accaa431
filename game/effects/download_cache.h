// The cache of downloaded content: one folder (under the profile folder: "downloads") that
// downloads write into and `clear()` empties. A download holds the cache (`hold()`) while it
// writes; a held cache is not cleared, so no download loses its file halfway. Nothing in the
// cache is ever run: it holds data files only.
#pragma once

#include <memory>
#include <string>

namespace game {

class DownloadCache {
public:
    static constexpr const char* kFolderName = "downloads";

    explicit DownloadCache(std::string folder) : folder_(std::move(folder)) {}

    // The cache in `profileFolder`.
    static DownloadCache inProfileFolder(const std::string& profileFolder) {
        return DownloadCache(profileFolder + "/" + kFolderName);
    }

    const std::string& folder() const { return folder_; }

    // While the returned hold lives, the cache is in use.
    std::shared_ptr<void> hold();
    bool inUse() const { return holds_.use_count() > 1; }

    enum class ClearResult { Cleared, InUse, Failed };
    // Empties the folder (it stays, empty); a missing folder counts as cleared.
    ClearResult clear(std::string* error = nullptr);

private:
    std::string folder_;
    std::shared_ptr<int> holds_ = std::make_shared<int>(0);  // one count per hold, plus this one
};

}  // namespace game
