// Parsing of the command line. See command_line.h.
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/profile/race_mode.h"

namespace app {

namespace {
// Turns the program's argument strings into a CommandLine, or into a ParseResult that carries only
// an error text. parseCommandLine walks the arguments once from left to right; a flag that needs a
// value takes the next word with it, and the number helpers here decide whether such a word counts
// as a number. The first bad argument ends the parse, so no half-filled CommandLine gets out. A
// flag given twice keeps its last value, and words that are not flags are gathered in order for
// the caller.
template <typename Number>
bool parseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus either,
    // so "-1" fails as a seed. A number too large for the type comes back as an error, not as a
    // wrapped value.
    auto [at, error] = std::from_chars(text.data(), end, out);
    // Reading must stop exactly at the end of the text: "12x" yields 12 but leaves the x, so it is
    // refused.
    return error == std::errc() && at == end && !text.empty();
}
bool parseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan" for a double, hence the finite test. "0.016" passes,
    // while "0" and "1.5" are out of range.
    return error == std::errc() && at == end && std::isfinite(out) && out > 0.0 && out <= 1.0;
}
}  // namespace

// The text is a single string literal, joined from its pieces at compile time, so the pointer
// stays valid for the whole run and must not be freed.
const char* usageText() {
    return "usage: gaspol [--headless] [--frames N] [--frame-time SECONDS] [--seed N] [--profile-dir DIR]\n"
           "              [--server URL] [--script FILE] [--demo] [--quality 0..5] [--size WxH] [--screenshot FILE]\n"
           "              [--screenshot-frame N]\n"
           "       gaspol profile dump | get KEY | set KEY VALUE | delete KEY\n"
           "       gaspol race --mode liar|resmi|royalrumble|practice --motor 0..3 --driver good|bad|plain|idle|jump\n"
           "                   --balloon take|skip [--nickname NAME] [--seed N] [--profile-dir DIR]\n"
           "       gaspol race --window --mode MODE [--motor 0..3] [--driver ... --balloon ...] [--script FILE]\n"
           "       gaspol race ... [--record FILE] [--ghost | --no-ghost]\n"
           "       gaspol replay FILE [--window]";
}

// The result holds either a line or an error, never both. The word after a value flag is taken as
// its value whatever it looks like, so "--frames --headless" fails as a bad number.
ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // This reference stays on the flag after value() has moved i on, so later comparisons and
        // messages still see the flag and not its value.
        const std::string& argument = arguments[i];
        // The word after a flag, or nullptr at the end of the line.
        auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--frames") {
            const std::string* text = value();
            std::int64_t frames = 0;
            // The null test comes first because the word may be missing. The empty braces leave
            // the result's line unset, which marks failure; zero frames is accepted.
            if (text == nullptr || !parseWhole(*text, frames) || frames < 0) return {{}, "--frames wants a whole number >= 0"};
            line.frames = frames;
        } else if (argument == "--frame-time") {
            const std::string* text = value();
            double seconds = 0.0;
            if (text == nullptr || !parseSeconds(*text, seconds)) return {{}, "--frame-time wants seconds in (0, 1]"};
            line.frameTime = seconds;
        } else if (argument == "--seed") {
            const std::string* text = value();
            std::uint64_t seed = 0;
            if (text == nullptr || !parseWhole(*text, seed)) return {{}, "--seed wants a whole number >= 0"};
            line.seed = seed;
        } else if (argument == "--profile-dir") {
            const std::string* text = value();
            if (text == nullptr || text->empty()) return {{}, "--profile-dir wants a folder"};
            line.profileDir = *text;
        } else if (argument == "--script" || argument == "--screenshot") {
            const std::string* text = value();
            if (text == nullptr || text->empty()) return {{}, argument + " wants a file"};
            (argument == "--script" ? line.script : line.screenshot) = *text;
        } else if (argument == "--server") {
            const std::string* text = value();
            if (text == nullptr || text->empty()) return {{}, "--server wants a URL"};
            line.server = *text;
        } else if (argument == "--mode" || argument == "--driver" || argument == "--balloon") {
            const std::string* text = value();
            // Built once, on first use, from the table of race modes, so a new row with
            // raceCommand set is accepted here by itself. usageText spells its modes out by hand
            // and needs its own edit.
            static const std::vector<std::string> kModes = [] {
                std::vector<std::string> modes;  // the modes with a race scene
                for (const game::RaceModeInfo& row : game::kRaceModes) {
                    if (row.raceCommand) modes.emplace_back(row.mode);
                }
                return modes;
            }();
            static const std::vector<std::string> kDrivers{"good", "bad", "plain", "idle", "jump"};
            static const std::vector<std::string> kBalloons{"take", "skip"};
            // All three lists have the same type, so this binds to the chosen one without copying
            // it.
            const auto& allowed = argument == "--mode" ? kModes : argument == "--driver" ? kDrivers : kBalloons;
            if (text == nullptr || std::find(allowed.begin(), allowed.end(), *text) == allowed.end()) {
                std::string choices;
                // The separator goes in front of every choice but the first, giving "take|skip".
                for (const std::string& choice : allowed) choices += (choices.empty() ? "" : "|") + choice;
                return {{}, argument + " wants one of " + choices};
            }
            (argument == "--mode" ? line.mode : argument == "--driver" ? line.driver : line.balloon) = *text;
        } else if (argument == "--motor") {
            const std::string* text = value();
            int motor = 0;
            // The number is read as a signed int, so "-1" parses and is then turned away by the
            // range test.
            if (text == nullptr || !parseWhole(*text, motor) || motor < 0 || motor > 3) {
                return {{}, "--motor wants a motorcycle 0..3"};
            }
            line.motor = motor;
        } else if (argument == "--nickname") {
            const std::string* text = value();
            if (text == nullptr || text->empty() || text->size() > 32) return {{}, "--nickname wants a name of 1..32 characters"};
            line.nickname = *text;
        } else if (argument == "--window") {
            line.window = true;
        } else if (argument == "--record") {
            const std::string* text = value();
            if (text == nullptr || text->empty()) return {{}, "--record wants a file"};
            line.record = *text;
        } else if (argument == "--ghost") {
            line.ghost = true;
        } else if (argument == "--no-ghost") {
            line.noGhost = true;
        } else if (argument == "--demo") {
            line.demo = true;
        } else if (argument == "--quality") {
            const std::string* text = value();
            int level = 0;
            if (text == nullptr || !parseWhole(*text, level) || level < 0 || level > 5) {
                return {{}, "--quality wants a level 0..5"};
            }
            line.quality = level;
        } else if (argument == "--screenshot-frame") {
            const std::string* text = value();
            std::int64_t frame = 0;
            if (text == nullptr || !parseWhole(*text, frame) || frame < 1) {
                return {{}, "--screenshot-frame wants a frame number >= 1"};
            }
            line.screenshotFrame = frame;
        } else if (argument == "--size") {
            const std::string* text = value();
            // npos stands for both a missing value and a value without an x, so one test below
            // covers the two.
            const std::size_t x = text == nullptr ? std::string::npos : text->find('x');
            int width = 0;
            int height = 0;
            // Splits at the first x: "1280x720" gives "1280" and "720". "1280x720x2" leaves
            // "720x2" and "x720" leaves an empty width, and parseWhole refuses both.
            if (x == std::string::npos || !parseWhole(text->substr(0, x), width) ||
                !parseWhole(text->substr(x + 1), height) || width < 64 || height < 64 || width > 8192 ||
                height > 8192) {
                return {{}, "--size wants WIDTHxHEIGHT, each 64..8192"};
            }
            line.size = std::make_pair(width, height);
        } else if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
            // Only words longer than two characters that begin with two dashes get here; a bare
            // "--" or a word such as "-x" is kept as a plain word below.
            return {{}, "unknown option " + argument};
        } else {
            line.words.push_back(argument);
        }
    }
    // Tested after the loop, so the order of the two flags makes no difference.
    if (line.ghost && line.noGhost) return {{}, "--ghost and --no-ghost exclude each other"};
    return {line, {}};
}

}  // namespace app
