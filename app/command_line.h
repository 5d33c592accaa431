// The command line of `gaspol`: flags that may stand anywhere, and the command words.
//
//   gaspol [--headless] [--frames N] [--frame-time S] [--seed N] [--profile-dir DIR]
//   gaspol profile dump | get KEY | set KEY VALUE | delete KEY   [flags]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::int64_t> frames;
    std::optional<double> frameTime;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> profileDir;
    std::vector<std::string> words;  // the command and its arguments, flags removed
};

struct ParseResult {
    std::optional<CommandLine> line;
    std::string error;  // set when `line` is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace app
