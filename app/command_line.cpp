// Parsing of the command line. See command_line.h.
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
template <typename Number>
bool parseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && !text.empty();
}
bool parseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && std::isfinite(out) && out > 0.0 && out <= 1.0;
}
}  // namespace

const char* usageText() {
    return "usage: gaspol [--headless] [--frames N] [--frame-time SECONDS] [--seed N] [--profile-dir DIR]\n"
           "       gaspol profile dump | get KEY | set KEY VALUE | delete KEY";
}

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= arguments.size()) return nullptr;
            (void)flag;
            return &arguments[++i];
        };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--frames") {
            const std::string* text = value("--frames");
            std::int64_t frames = 0;
            if (text == nullptr || !parseWhole(*text, frames) || frames < 0) return {{}, "--frames wants a whole number >= 0"};
            line.frames = frames;
        } else if (argument == "--frame-time") {
            const std::string* text = value("--frame-time");
            double seconds = 0.0;
            if (text == nullptr || !parseSeconds(*text, seconds)) return {{}, "--frame-time wants seconds in (0, 1]"};
            line.frameTime = seconds;
        } else if (argument == "--seed") {
            const std::string* text = value("--seed");
            std::uint64_t seed = 0;
            if (text == nullptr || !parseWhole(*text, seed)) return {{}, "--seed wants a whole number >= 0"};
            line.seed = seed;
        } else if (argument == "--profile-dir") {
            const std::string* text = value("--profile-dir");
            if (text == nullptr || text->empty()) return {{}, "--profile-dir wants a folder"};
            line.profileDir = *text;
        } else if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
            return {{}, "unknown option " + argument};
        } else {
            line.words.push_back(argument);
        }
    }
    return {line, {}};
}

}  // namespace app
