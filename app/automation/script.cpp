// Script parsing: words, the rest-of-line text argument, and the table of known commands.
#include "app/automation/script.h"

#include <array>
#include <sstream>
#include <string_view>

namespace app {

namespace {

// Turns script source into commands whose argument counts already match a fixed table, so the code
// that plays them can index args without checking sizes. Each line loses its comment, gives its
// first word as the verb, and is then split as the verb's row says: some single words, plus for
// certain verbs the rest of the line as one text. A line that does not fit is recorded as a
// problem and parsing goes on, so one pass collects the problems of the whole source. Words are
// views into the line buffer, so they are copied into strings before the next line is read.
struct CommandShape {
    std::string_view verb;
    int words;          // arguments that are single words
    bool restOfLine;    // plus one final argument: the rest of the line (quotes optional)
    std::string_view usage;
};

// The size is written out: a row beyond it does not compile, and a size set too high leaves rows
// with an empty verb.
constexpr std::array<CommandShape, 21> kCommands = {{
    {"wait", 1, false, "wait SECONDS"},
    {"wait-frames", 1, false, "wait-frames N"},
    {"click", 1, false, "click NAME"},
    {"press", 1, false, "press NAME"},
    {"release", 1, false, "release NAME"},
    {"key", 2, false, "key down|up KEY"},
    {"type", 1, true, "type NAME TEXT"},
    {"select", 2, false, "select NAME INDEX"},
    {"expect-scene", 1, false, "expect-scene N"},
    {"expect-active", 1, false, "expect-active NAME"},
    {"expect-inactive", 1, false, "expect-inactive NAME"},
    {"expect-text", 1, true, "expect-text NAME TEXT"},
    {"wait-text", 2, true, "wait-text NAME SECONDS TEXT"},
    {"expect-pref", 1, true, "expect-pref KEY VALUE"},
    {"expect-quality", 1, false, "expect-quality LEVEL"},
    {"expect-volume", 2, false, "expect-volume music|sound PERCENT"},
    {"screenshot", 1, false, "screenshot FILE"},
    {"dump-prefs", 1, false, "dump-prefs FILE"},
    {"dump-log", 1, false, "dump-log FILE"},
    {"dump-tree", 1, false, "dump-tree FILE"},
    {"quit", 0, false, "quit"},
}};

// Strips '\r' as well, because the file is read in binary mode and Windows line endings arrive
// intact.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Takes the next word off the front of `rest`.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    const auto end = rest.find_first_of(" \t");
    // Without a following blank, end is npos and substr takes the whole remainder, which is empty
    // when no word is left.
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

const CommandShape* findShape(std::string_view verb) {
    for (const CommandShape& shape : kCommands) {
        if (shape.verb == verb) return &shape;
    }
    return nullptr;
}

}  // namespace

Script parseScript(const std::string& name, const std::string& source) {
    Script script;
    script.name = name;
    std::istringstream lines(source);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string_view line = raw;
        // A '#' starts a comment unless it is inside a quoted text argument.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line = line.substr(0, i);
                break;
            }
        }
        line = trim(line);
        if (line.empty()) continue;

        ScriptCommand command;
        command.line = number;
        command.text = std::string(line);
        std::string_view rest = line;
        command.verb = std::string(nextWord(rest));
        const CommandShape* shape = findShape(command.verb);
        if (shape == nullptr) {
            script.problems.push_back({number, command.text, "unknown command '" + command.verb + "'"});
            continue;
        }
        for (int i = 0; i < shape->words; ++i) {
            const std::string_view word = nextWord(rest);
            // A missing word adds nothing, which leaves args short for the count check below.
            if (!word.empty()) command.args.emplace_back(word);
        }
        if (shape->restOfLine) {
            std::string_view text = trim(rest);
            // One outer pair of quotes comes off and the blanks inside it stay. The size test
            // keeps a lone quote from counting as both ends.
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
            // The text may be empty only when quoted ("").
            if (!text.empty() || !trim(rest).empty()) command.args.emplace_back(text);
        } else if (!trim(rest).empty()) {
            script.problems.push_back({number, command.text, "too many arguments; usage: " + std::string(shape->usage)});
            continue;
        }
        const std::size_t expected = static_cast<std::size_t>(shape->words) + (shape->restOfLine ? 1 : 0);
        // `wait-text Box 5` fills two args where three are expected, so it becomes a problem here.
        if (command.args.size() != expected) {
            script.problems.push_back({number, command.text, "missing arguments; usage: " + std::string(shape->usage)});
            continue;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace app
