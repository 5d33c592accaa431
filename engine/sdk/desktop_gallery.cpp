// The gallery and its desktop implementation. See gallery.h and desktop_gallery.h.
#include "engine/sdk/desktop_gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Saves PNG bytes as new files in album folders and works out which pictures folder holds them.
// The folder is settled once, at construction, from the given path, the user's XDG settings or a
// default under the home folder. Each save then checks the names, makes the folders, claims a free
// file name and writes the bytes. Failures of these steps come back as text in the result.
constexpr int kMostNameTries = 1000;  // "name-2.png" .. "name-1000.png" before giving up

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to callers.
    return value != nullptr ? value : "";
}

// "name.png" as "name-<n>.png" (n from 2), for a name that is taken.
std::string numberedName(const std::string& fileName, int n) {
    // The last dot splits the name: "a.b.png" with n = 2 gives "a.b-2.png", and "shot" gives
    // "shot-2".
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
    return stem + "-" + std::to_string(n) + extension;
}

// A file name that stays inside its album.
bool plainName(const std::string& name) {
    // A slash would lead into another folder, and a NUL would cut the path short once it is passed
    // on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Writes all of `bytes` to `fd`; false on a short or failed write.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same range is tried again.
        if (wrote < 0 && errno == EINTR) continue;
        // Zero counts as failure too; otherwise a write that makes no progress would loop forever.
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

Gallery* Gallery::of(const World& world) { return world.findSystem<Gallery>(); }

std::optional<std::string> picturesDirFromUserDirs(std::string_view userDirsText, const std::string& home) {
    std::istringstream lines{std::string(userDirsText)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
        // The key must be the first text on the line after any blanks, directly followed by its
        // value.
        if (line.compare(start, kKey.size(), kKey) != 0) continue;
        std::string value = line.substr(start + kKey.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            // 5 is the length of "$HOME": with home "/home/me", "$HOME/Pics/" becomes
            // "/home/me/Pics/" and loses its last slash below.
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;  // the file's format allows only $HOME/... or an absolute path
        }
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // Compared after the trailing slashes are gone, so "$HOME/" is recognised as the home
        // folder as well.
        if (value == home) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::string userPicturesFolder() {
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        // A file without a usable entry falls through to the default, just like a file that cannot
        // be opened.
        if (auto folder = picturesDirFromUserDirs(text.str(), home)) return *folder;
    }
    return home + "/Pictures";
}

// An empty string counts as no folder given.
DesktopGallery::DesktopGallery(std::optional<std::string> picturesFolder)
    : folder_(picturesFolder && !picturesFolder->empty() ? *picturesFolder : userPicturesFolder()) {}

GallerySaveResult DesktopGallery::savePng(const std::string& album, const std::string& fileName,
                                          const std::vector<std::uint8_t>& png) {
    GallerySaveResult result;
    if (!plainName(album) || !plainName(fileName)) {
        result.error = "not a plain album or file name: " + album + "/" + fileName;
        return result;
    }
    std::error_code failure;
    // The error is not looked at here: if the folder is still absent, the mkdir below fails and
    // reports it.
    std::filesystem::create_directories(folder_, failure);
    const std::string albumFolder = folder_ + "/" + album;
    // EEXIST is the normal case after an album's first save; the mode applies only to a folder
    // made now, and an existing one keeps its own.
    if (::mkdir(albumFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        result.error = "cannot make " + albumFolder + ": " + std::strerror(errno);
        return result;
    }
    for (int n = 1; n <= kMostNameTries; ++n) {
        // The first try uses the name as given, so numbering starts at 2.
        const std::string path = albumFolder + "/" + (n == 1 ? fileName : numberedName(fileName, n));
        // O_EXCL makes the check for a free name and the creation one step, so a file another
        // program has just made is not overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            result.error = "cannot create " + path + ": " + std::strerror(errno);
            return result;
        }
        const bool written = writeAll(fd, png);
        // Closed even after a failed write, so the descriptor does not leak; close itself can
        // report a late write error, which counts as failure.
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(path.c_str());  // no half picture is left behind
            result.error = "cannot write " + path;
            return result;
        }
        result.saved = true;
        result.location = path;
        return result;
    }
    // Reached only when every one of the 1000 names was taken; other errors return inside the
    // loop.
    result.error = "no free name for " + fileName + " in " + albumFolder;
    return result;
}

}  // namespace engine
