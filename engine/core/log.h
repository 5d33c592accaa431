// The engine log: every line the engine or the game writes goes through here.
//
// One process-wide log with levels and three kinds of sink: the console (stderr), a file
// (normally "gaspol.log" in the profile folder) and an in-memory capture that tests read.
// Before a line reaches any sink it passes the redactor: registered secret values (passwords,
// tokens) are replaced by "***", and so are the values of fields named like secrets in
// JSON ("password": "...") and form text (password=...). Nothing that was registered as a
// secret can reach a sink. Then it passes the repeat collapse (log_repeats.h): a line or a
// short cycle of lines logged frame after frame is written once and then counted as
// "(repeated N times)", the same for every sink, so the capture holds what the file holds.
// The file rotates (log_file.h). The log is used from the main thread; the mutex only makes
// a worker thread's rare line (the score socket) safe.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_file.h"

namespace engine {

class RepeatCollapse;

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static Log& instance();
    ~Log();  // at exit: writes a pending repeat count

    void write(LogLevel level, std::string_view text);

    // Sinks.
    void setConsoleLevel(LogLevel minimum);   // lines below it skip the console (default Info)
    void setConsoleEnabled(bool enabled);
    // Appends, rotating by `settings`; false (and a console line) on failure.
    bool openFile(const std::string& path, const LogFileSettings& settings = {});
    void closeFile();
    // Clears and starts the in-memory capture; the lines before it are not repeats of any
    // line in it, so each capture sees every line its own code writes at least once.
    void startCapture();
    void stopCapture();
    std::vector<LogLine> captured();  // flushes first, so a pending count is in it
    bool capturedContains(std::string_view fragment) const;

    // The clock of the repeat collapse's time limit, in seconds; empty: the steady clock.
    void setClock(std::function<double()> seconds);

    // Redaction. Values shorter than 3 characters are not registered: they would blank
    // ordinary words and protect nothing.
    void addSecret(std::string_view value);
    void clearSecrets();
    std::string redact(std::string_view text) const;

private:
    Log();
    void writeToSinks(LogLevel level, std::string_view text);
    void sayFileTrouble(double now);
    double now() const;

    mutable std::mutex mutex_;
    LogLevel consoleLevel_ = LogLevel::Info;
    bool consoleEnabled_ = true;
    LogFile file_;
    std::string fileLine_;  // the file's line being built, kept for its capacity
    std::unique_ptr<RepeatCollapse> repeats_;
    std::function<double()> clock_;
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
