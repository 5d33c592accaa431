// The owner-only credential file. See FileCredentialStore in credential_store.h.
//
// The file is one JSON object of key -> text. It is only ever replaced whole: a new file is
// written beside it (created 0600, synced) and renamed over it, and the folder is synced, so
// a crash leaves either the old or the new file, never a torn one. A file that other users
// could reach, or that belongs to someone else, is not trusted and reads as empty.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/json/bounded_json.h"
#include "engine/store/credential_store.h"

namespace engine {

namespace {

using Json = nlohmann::json;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result: a failed close can mean lost data.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The object in the file, or nothing (with a warning where something is wrong) when it is
// missing, not to be trusted or not a JSON object.
std::optional<Json> readObject(const std::string& path) {
    // O_NOFOLLOW: a link planted in place of the file is refused, not followed.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0) {
        if (errno != ENOENT) {
            logWarning("credential file ", path, " cannot be opened: ", std::strerror(errno));
        }
        return std::nullopt;
    }
    // Checked on the open descriptor, so the file judged is the file read.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        logWarning("credential file ", path, " is not a regular file; ignoring it");
        return std::nullopt;
    }
    if (status.st_uid != ::geteuid()) {
        logWarning("credential file ", path, " is not owned by this user; ignoring it");
        return std::nullopt;
    }
    if ((status.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0) {
        logWarning("credential file ", path, " has mode ", modeText(status.st_mode),
                   " and other users can reach it; ignoring it (it must be 0600)");
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            logWarning("credential file ", path, " cannot be read: ", std::strerror(errno));
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kMaxJsonBytes) break;  // refused below; no need to read the rest
    }
    BoundedJson read = readBoundedJson(text);
    if (!read.isObject()) {
        logWarning("credential file ", path, " is malformed (", read.ok() ? "not an object" : read.refusal,
                   "); treating it as empty");
        return std::nullopt;
    }
    return std::move(read.value);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncFolder(const std::filesystem::path& folder) {
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0) {
        throw std::runtime_error("cannot sync folder " + folder.string() + ": " +
                                 std::strerror(errno));
    }
}

// Replaces the file at `path` with `object`, durably, readable by its owner alone.
void replaceFile(const std::string& path, const Json& object) {
    std::string bytes;
    try {
        bytes = object.dump(2);
    } catch (const Json::type_error&) {
        // JSON holds UTF-8 text only. The message names no value on purpose.
        throw std::invalid_argument("credential value is not valid UTF-8 text");
    }
    bytes += '\n';

    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (const std::string failure = makePrivateFolders(folder.string()); !failure.empty()) {
        throw std::runtime_error(failure);
    }

    static std::atomic<unsigned> serial{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kPrivateFileMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    // open's mode passes through the umask; the file gets exactly 0600.
    if (fd >= 0) ::fchmod(fd, kPrivateFileMode);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + temporary + ": " + std::strerror(errno));
    }
    FileDescriptor file(fd);
    try {
        writeAll(file.get(), bytes);
        if (::fsync(file.get()) != 0) {
            throw std::runtime_error(std::string("fsync failed: ") + std::strerror(errno));
        }
        if (!file.close()) {
            throw std::runtime_error(std::string("close failed: ") + std::strerror(errno));
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            throw std::runtime_error(std::string("rename failed: ") + std::strerror(errno));
        }
    } catch (const std::runtime_error& error) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot write credential file " + path + ": " + error.what());
    }
    syncFolder(folder);  // makes the rename itself survive a crash
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FileCredentialStore::get(std::string_view key) const {
    auto object = readObject(path_);
    if (!object) return std::nullopt;
    auto found = object->find(std::string(key));
    if (found == object->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void FileCredentialStore::set(std::string_view key, std::string_view value) {
    // An untrusted or malformed file is replaced, not merged into.
    Json object = readObject(path_).value_or(Json::object());
    object[std::string(key)] = std::string(value);
    replaceFile(path_, object);
}

void FileCredentialStore::remove(std::string_view key) {
    auto object = readObject(path_);
    if (!object) return;
    auto found = object->find(std::string(key));
    if (found == object->end()) return;
    object->erase(found);
    replaceFile(path_, *object);
}

}  // namespace engine
