// Owner-only files and folders. See private_files.h.
#include "engine/core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Creates folders and files with owner-only modes and takes other users' access away from files
// that already exist. Both file functions work on an open descriptor and share tightenOpen(), so
// the file inspected is the one changed, even if its path is renamed meanwhile. Problems come back
// as text or a descriptor of -1, and nothing is logged here.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Tightens the open file when others can reach it; the warning when it did or could not.
std::optional<std::string> tightenOpen(int fd, const std::string& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & kOthersBits) == 0) {
        return std::nullopt;
    }
    // The owner's own bits are kept, not forced to 0600: 0644 becomes 0600, 0755 becomes 0700.
    const mode_t tightened = status.st_mode & 07700 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
    if (::fchmod(fd, tightened) != 0) {
        return path + " can be read by other users (mode " + modeText(status.st_mode) +
               ") and could not be made owner-only: " + std::strerror(errno);
    }
    return path + " could be read by other users (mode " + modeText(status.st_mode) + "); made it owner-only (" +
           modeText(tightened) + ")";
}

}  // namespace

std::string makePrivateFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::path built;
    for (const fs::path& part : fs::path(folder)) {
        built /= part;
        // The root is not created, and a trailing slash yields an empty last part that names no
        // new folder.
        if (part == built.root_path() || part.empty()) continue;
        if (::mkdir(built.c_str(), kPrivateFolderMode) == 0) {
            // mkdir's mode passes through the umask; the folder gets exactly 0700.
            if (::chmod(built.c_str(), kPrivateFolderMode) != 0) {
                return "cannot make " + built.string() + " owner-only: " + std::strerror(errno);
            }
        } else if (errno != EEXIST) {
            return "cannot create " + built.string() + ": " + std::strerror(errno);
        }
    }
    std::error_code error;
    // EEXIST also comes back when a plain file has the name, so the final path is checked to be a
    // folder.
    if (!fs::is_directory(folder, error)) return folder + " is not a folder";
    return {};
}

int openPrivateFile(const std::string& path, int flags, std::optional<std::string>& warning) {
    warning.reset();
    // O_EXCL makes the open succeed only for a file created here, which tells a new file from one
    // whose mode must be checked.
    int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (fd >= 0) {
        // open's mode passes through the umask; the new file gets exactly 0600.
        ::fchmod(fd, kPrivateFileMode);
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = ::open(path.c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_CLOEXEC);
    if (fd >= 0) warning = tightenOpen(fd, path);
    return fd;
}

std::optional<std::string> tightenPrivateFile(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from waiting on a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> warning = tightenOpen(fd, path);
    ::close(fd);
    return warning;
}

}  // namespace engine
