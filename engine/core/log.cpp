// The engine log: sinks, the redactor and the repeat collapse in front of them. See log.h.
#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/log_repeats.h"

namespace engine {

namespace {

// Field names whose values are secrets wherever they appear in JSON or form text.
constexpr std::array<std::string_view, 4> kSecretFieldNames = {"password", "token", "access_token",
                                                               "session"};

// The cast matters because isalnum is undefined for negative char values, which UTF-8 bytes can
// be. Counting the underscore as part of a name keeps "token" from matching inside "access_token",
// which has its own entry.
bool isFieldNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Replaces the value after `name` when `name` stands as a whole field name followed by
// `"name": "value"`, `"name":value` or `name=value`.
void redactField(std::string& text, std::string_view name) {
    std::size_t from = 0;
    // Each pass moves `from` beyond what it has handled, whether it replaced a value or not, so
    // the search ends and later fields in the same text are still reached.
    while ((from = text.find(name, from)) != std::string::npos) {
        const std::size_t nameEnd = from + name.size();
        const bool startsWord = from == 0 || !isFieldNameChar(text[from - 1]);
        const bool endsWord = nameEnd >= text.size() || !isFieldNameChar(text[nameEnd]);
        if (!startsWord || !endsWord) {
            from = nameEnd;
            continue;
        }
        std::size_t pos = nameEnd;
        // Steps over the closing quote of a JSON key; in form text there is none.
        if (pos < text.size() && text[pos] == '"') ++pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size() || (text[pos] != ':' && text[pos] != '=')) {
            from = nameEnd;
            continue;
        }
        const char separator = text[pos];
        ++pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        std::size_t valueStart = pos;
        std::size_t valueEnd = pos;
        if (separator == ':' && pos < text.size() && text[pos] == '"') {
            valueStart = pos + 1;
            valueEnd = valueStart;
            while (valueEnd < text.size() && text[valueEnd] != '"') {
                // A backslash takes the next character with it, so an escaped quote inside the
                // value does not end it early and leave the rest readable.
                if (text[valueEnd] == '\\' && valueEnd + 1 < text.size()) ++valueEnd;
                ++valueEnd;
            }
        } else {
            // An unquoted value runs to the first stop character or the end of the text:
            // "token=abc&x=1" becomes "token=***&x=1", and the "&" stays.
            const std::string_view stops = separator == '=' ? "& \n" : ",} \n";
            while (valueEnd < text.size() && stops.find(text[valueEnd]) == std::string_view::npos) {
                ++valueEnd;
            }
        }
        const std::string_view value(text.data() + valueStart, valueEnd - valueStart);
        // Nothing to hide here, or already hidden by the secrets pass, so redacting a text twice
        // does not change these values again.
        if (value.empty() || value == "null" || value == "***") {
            from = valueEnd;
            continue;
        }
        text.replace(valueStart, valueEnd - valueStart, "***");
        from = valueStart + 3;
    }
}

// Blanks registered values first, wherever they stand, then values found by field name. The list
// must hold no empty string: it would match at every position and the text would grow without end.
// The length check in addSecret() keeps it out.
void applyRedaction(std::string& text, const std::vector<std::string>& secrets) {
    for (const auto& secret : secrets) {
        std::size_t at = 0;
        while ((at = text.find(secret, at)) != std::string::npos) {
            text.replace(at, secret.size(), "***");
            at += 3;
        }
    }
    for (auto name : kSecretFieldNames) redactField(text, name);
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "?";
}

Log& Log::instance() {
    static Log log;
    return log;
}

// Lines leave the collapse through this callback. writeToSinks() takes no lock of its own and
// relies on each method that uses repeats_ holding mutex_.
Log::Log() : repeats_(std::make_unique<RepeatCollapse>([this](LogLevel level, std::string_view text) {
                 writeToSinks(level, text);
             })) {}

Log::~Log() {
    std::lock_guard lock(mutex_);
    repeats_->flush();
}

double Log::now() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    std::string clean(text);
    // Redaction comes before the collapse, so the console, the file and the capture all get the
    // blanked text, and lines that differ only in a secret reach the collapse as equal.
    applyRedaction(clean, secrets_);
    const double at = now();
    repeats_->add(level, clean, at);
    sayFileTrouble(at);
}

// Told after the line that met the trouble, through the collapse like any other line.
void Log::sayFileTrouble(double at) {
    if (std::optional<std::string> failure = file_.takeRotationFailure()) repeats_->add(LogLevel::Warning, *failure, at);
}

void Log::writeToSinks(LogLevel level, std::string_view text) {
    // A string_view need not end in a null byte, so the length is passed to "%.*s", which wants an
    // int.
    const int length = static_cast<int>(text.size());
    if (consoleEnabled_ && level >= consoleLevel_) {
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), length, text.data());
    }
    // The console level does not apply from here on: the file and the capture receive every level.
    if (file_.isOpen()) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        // fileLine_ is a member so that its buffer can be reused from line to line.
        fileLine_.assign(stamp).append(" [").append(logLevelName(level)).append("] ").append(text).push_back('\n');
        file_.write(fileLine_);
    }
    if (capturing_) capture_.push_back({level, std::string(text)});
}

void Log::setConsoleLevel(LogLevel minimum) {
    std::lock_guard lock(mutex_);
    consoleLevel_ = minimum;
}

void Log::setConsoleEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    consoleEnabled_ = enabled;
}

bool Log::openFile(const std::string& path, const LogFileSettings& settings) {
    bool opened = false;
    std::optional<std::string> modeWarning;
    {
        // The lock ends with this block because the warnings below go through the log, which locks
        // mutex_ again. That is also why the mode warning is carried out in a local.
        std::lock_guard lock(mutex_);
        repeats_->flush();  // a run of the old file ends in it
        opened = file_.open(path, settings);
        modeWarning = file_.takeModeWarning();
    }
    if (modeWarning) logWarning(*modeWarning);
    if (opened) return true;
    logWarning("log file could not be opened: ", path);
    return false;
}

void Log::closeFile() {
    std::lock_guard lock(mutex_);
    // Must precede the close, or a pending run of repeats would miss the file it belongs to.
    repeats_->flush();
    file_.close();
}

void Log::startCapture() {
    std::lock_guard lock(mutex_);
    repeats_->forget();
    capture_.clear();
    capturing_ = true;
}

void Log::stopCapture() {
    std::lock_guard lock(mutex_);
    // Flushed while capturing_ is still true, so what the collapse was holding lands in the
    // capture.
    repeats_->flush();
    capturing_ = false;
}

std::vector<LogLine> Log::captured() {
    std::lock_guard lock(mutex_);
    // Brings in held-back repeats before the copy is made, which is why this method is not const.
    repeats_->flush();
    sayFileTrouble(now());
    return capture_;
}

void Log::setClock(std::function<double()> seconds) {
    std::lock_guard lock(mutex_);
    // now() calls this clock with mutex_ held, so the function must not log. An empty function
    // brings back the steady clock.
    clock_ = std::move(seconds);
}

bool Log::capturedContains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // Unlike captured(), this does not flush, so it sees only lines that have already left the
    // collapse.
    return std::any_of(capture_.begin(), capture_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    });
}

void Log::addSecret(std::string_view value) {
    // One or two characters would match inside ordinary words and blank much of the log, so such
    // values are not registered.
    if (value.size() < 3) return;
    std::lock_guard lock(mutex_);
    if (std::find(secrets_.begin(), secrets_.end(), value) != secrets_.end()) return;
    secrets_.emplace_back(value);
    // Longest first, so a secret that contains another is blanked whole.
    std::sort(secrets_.begin(), secrets_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void Log::clearSecrets() {
    std::lock_guard lock(mutex_);
    // Redaction by field name goes on without the list.
    secrets_.clear();
}

std::string Log::redact(std::string_view text) const {
    std::lock_guard lock(mutex_);
    std::string clean(text);
    applyRedaction(clean, secrets_);
    return clean;
}

}  // namespace engine
