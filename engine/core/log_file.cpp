// The rotating log file. See log_file.h.
#include "engine/core/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/core/private_files.h"

namespace engine {

namespace {
// The log tells what the player did: readable by its owner alone.
std::FILE* openForAppending(const std::string& path, std::optional<std::string>& modeWarning) {
    const int fd = openPrivateFile(path, O_WRONLY | O_APPEND, modeWarning);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) ::close(fd);
    return file;
}
}  // namespace

bool LogFile::open(const std::string& path, const LogFileSettings& settings) {
    std::optional<std::string> modeWarning;
    std::FILE* opened = openForAppending(path, modeWarning);
    if (opened == nullptr) return false;
    close();
    file_ = opened;
    path_ = path;
    settings_ = settings;
    // The rotated files hold the same lines: an older one left readable is tightened too.
    for (int number = 1; number <= settings_.keptFiles; ++number) {
        if (auto tightened = tightenPrivateFile(numbered(number))) {
            modeWarning = modeWarning ? *modeWarning + "; " + *tightened : *tightened;
        }
    }
    modeWarning_ = std::move(modeWarning);
    std::error_code error;
    const std::uintmax_t existing = std::filesystem::file_size(path, error);
    size_ = error ? 0 : existing;
    rotationBroken_ = false;
    unreportedFailure_.reset();
    return true;
}

void LogFile::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void LogFile::write(std::string_view line) {
    if (file_ == nullptr) return;
    if (!rotationBroken_ && size_ > 0 && size_ + line.size() > settings_.maxBytes) {
        std::string why;
        if (!rotate(why)) {
            rotationBroken_ = true;
            unreportedFailure_ = "log file " + path_ + " could not be rotated (" + why + "); appending to it";
        }
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
    size_ += line.size();
}

std::optional<std::string> LogFile::takeRotationFailure() {
    std::optional<std::string> failure = std::move(unreportedFailure_);
    unreportedFailure_.reset();
    return failure;
}

std::string LogFile::numbered(int number) const { return path_ + "." + std::to_string(number); }

// The live file stays open until its replacement is, so every failure leaves a file to append to.
bool LogFile::rotate(std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Oldest first; moving onto the last kept number drops the file that was there.
    for (int number = settings_.keptFiles - 1; number >= 1 && !error; --number) {
        if (fs::exists(numbered(number), error)) fs::rename(numbered(number), numbered(number + 1), error);
    }
    if (!error) fs::rename(path_, numbered(1), error);
    if (error) {
        why = error.message();
        return false;
    }
    std::optional<std::string> ignored;  // a file made just now: private already
    std::FILE* fresh = openForAppending(path_, ignored);
    if (fresh == nullptr) {
        why = "cannot create a new " + path_;
        fs::rename(numbered(1), path_, error);  // best effort: the live file back under its name
        return false;
    }
    std::fclose(file_);
    file_ = fresh;
    size_ = 0;
    return true;
}

}  // namespace engine
