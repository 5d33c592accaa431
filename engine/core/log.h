// The engine log: every line the engine or the game writes goes through here.
//
// One process-wide log with levels and three kinds of sink: the console (stderr), a file
// (normally "gaspol.log" in the profile folder) and an in-memory capture that tests read.
// Before a line reaches any sink it passes the redactor: registered secret values (passwords,
// tokens) are replaced by "***", and so are the values of fields named like secrets in
// JSON ("password": "...") and form text (password=...). Nothing that was registered as a
// secret can reach a sink. The log is used from the main thread; the mutex only makes a
// worker thread's rare line (the score socket) safe.
#pragma once

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static Log& instance();

    void write(LogLevel level, std::string_view text);

    // Sinks.
    void setConsoleLevel(LogLevel minimum);   // lines below it skip the console (default Info)
    void setConsoleEnabled(bool enabled);
    bool openFile(const std::string& path);   // appends; false (and a console line) on failure
    void closeFile();
    void startCapture();                      // clears and starts the in-memory capture
    void stopCapture();
    std::vector<LogLine> captured() const;
    bool capturedContains(std::string_view fragment) const;

    // Redaction. Values shorter than 3 characters are not registered: they would blank
    // ordinary words and protect nothing.
    void addSecret(std::string_view value);
    void clearSecrets();
    std::string redact(std::string_view text) const;

private:
    Log() = default;
    mutable std::mutex mutex_;
    LogLevel consoleLevel_ = LogLevel::Info;
    bool consoleEnabled_ = true;
    std::FILE* file_ = nullptr;
    bool capturing_ = false;
    std::vector<LogLine> capture_;
    std::vector<std::string> secrets_;
};

namespace detail {
template <typename... Parts>
std::string joinParts(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
}  // namespace detail

// logInfo("score add ", amount) writes the parts joined with nothing between them.
template <typename... Parts> void logDebug(const Parts&... parts) {
    Log::instance().write(LogLevel::Debug, detail::joinParts(parts...));
}
template <typename... Parts> void logInfo(const Parts&... parts) {
    Log::instance().write(LogLevel::Info, detail::joinParts(parts...));
}
template <typename... Parts> void logWarning(const Parts&... parts) {
    Log::instance().write(LogLevel::Warning, detail::joinParts(parts...));
}
template <typename... Parts> void logError(const Parts&... parts) {
    Log::instance().write(LogLevel::Error, detail::joinParts(parts...));
}

}  // namespace engine
