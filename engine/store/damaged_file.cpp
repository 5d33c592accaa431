// Moving a damaged profile database aside. See damaged_file.h.
#include "engine/store/damaged_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// A hot journal or WAL left beside the old name would be replayed into the fresh database
// that takes its place, so every side file moves with the main file.
constexpr std::array<std::string_view, 3> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

std::string utcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

bool nameTaken(const std::string& candidate) {
    std::error_code error;
    // symlink_status: a dangling link still occupies the name.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return true;
    for (auto suffix : kSideFileSuffixes) {
        std::string side = candidate;
        side += suffix;
        if (std::filesystem::exists(std::filesystem::symlink_status(side, error))) return true;
    }
    return false;
}

// Renames without ever replacing an existing file. Returns 0 or an errno value.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system has no no-replace rename; a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    if (unlink(from.c_str()) != 0) return errno;
    return 0;
}

}  // namespace

std::string moveDamagedFileAside(const std::string& path,
                                 std::chrono::system_clock::time_point now) {
    const std::string base = path + ".damaged-" + utcStamp(now);
    for (int counter = 0;; ++counter) {
        const std::string target = counter == 0 ? base : base + "-" + std::to_string(counter);
        if (nameTaken(target)) continue;
        const int error = renameNoReplace(path, target);
        if (error == EEXIST) continue;  // taken between the check and the rename
        if (error != 0) {
            throw std::runtime_error("cannot move damaged file " + path + " aside: " +
                                     std::strerror(error));
        }
        for (auto suffix : kSideFileSuffixes) {
            const std::string side = path + std::string(suffix);
            std::error_code missing;
            if (!std::filesystem::exists(std::filesystem::symlink_status(side, missing))) continue;
            if (const int sideError = renameNoReplace(side, target + std::string(suffix));
                sideError != 0) {
                logWarning("could not move ", side, " aside: ", std::strerror(sideError));
            }
        }
        return target;
    }
}

}  // namespace engine
