// The desktop's gallery: the user's pictures folder, an album a subfolder of it.
//
// The folder: the one given (a setting of the game), else XDG_PICTURES_DIR from
// ~/.config/user-dirs.dirs (or $XDG_CONFIG_HOME/user-dirs.dirs), else ~/Pictures. Album folders
// are made readable by the user only (0700): screenshots may show a player's name and coins.
// A file is created exclusively, so two pictures given the same name keep both ("name-2.png").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/gallery.h"

namespace engine {

class DesktopGallery : public Gallery {
public:
    // `picturesFolder`: where the albums go; nothing: the user's pictures folder.
    explicit DesktopGallery(std::optional<std::string> picturesFolder = std::nullopt);

    const std::string& picturesFolder() const { return folder_; }
    GallerySaveResult savePng(const std::string& album, const std::string& fileName,
                              const std::vector<std::uint8_t>& png) override;

private:
    std::string folder_;
};

// XDG_PICTURES_DIR of a user-dirs.dirs text, "$HOME" expanded; nothing when it is absent or
// names the home folder itself (which the XDG tools write when the folder is switched off).
std::optional<std::string> picturesDirFromUserDirs(std::string_view userDirsText, const std::string& home);
// The user's pictures folder, as DesktopGallery picks it with no folder given.
std::string userPicturesFolder();

}  // namespace engine
