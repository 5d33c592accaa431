// The log's file sink: appends lines to one file and rotates it so it cannot grow without end.
//
// When a line would take the live file past `maxBytes`, the live file becomes "<path>.1", the
// older ones move up one number ("<path>.1" to "<path>.2" ...) and the one past `keptFiles`
// is deleted; a new live file starts. A line is never split across files, and a single line
// longer than the limit still goes whole into an empty file. When the rotation fails (a
// rename refused, the new file not creatable) the file keeps appending to the file it has,
// so no line is lost, stops trying to rotate, and hands the reason once to
// `takeRotationFailure()` for the log to say.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct LogFileSettings {
    std::uintmax_t maxBytes = 1024 * 1024;  // 1 MiB
    int keptFiles = 3;                      // gaspol.log.1 (newest) .. gaspol.log.3; 1 at least
};

class LogFile {
public:
    LogFile() = default;
    ~LogFile() { close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends to `path` (created owner-only when missing; it and the rotated files are
    // tightened to owner-only when others can read them). False when it cannot be opened.
    bool open(const std::string& path, const LogFileSettings& settings);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Writes one line (the newline included in `line`), rotating first when it would not fit.
    void write(std::string_view line);

    // Why the rotation failed, once: the first call after a failure gives the reason, later
    // calls give nothing.
    std::optional<std::string> takeRotationFailure();
    // The warning of the last open when it had to make the file (or a rotated one) owner-only, once.
    std::optional<std::string> takeModeWarning() { return std::exchange(modeWarning_, std::nullopt); }

private:
    bool rotate(std::string& why);
    std::string numbered(int number) const;

    std::FILE* file_ = nullptr;
    std::string path_;
    LogFileSettings settings_;
    std::uintmax_t size_ = 0;
    bool rotationBroken_ = false;
    std::optional<std::string> unreportedFailure_;
    std::optional<std::string> modeWarning_;
};

}  // namespace engine
