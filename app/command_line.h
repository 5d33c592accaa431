// The command line of `gaspol`: flags that may stand anywhere, and the command words.
//
//   gaspol [--headless] [--frames N] [--frame-time S] [--seed N] [--profile-dir DIR]
//          [--server URL] [--script FILE] [--demo] [--quality 0..5] [--size WxH] [--screenshot FILE]
//          [--screenshot-frame N]
//   gaspol profile dump | get KEY | set KEY VALUE | delete KEY   [flags]
//   gaspol race --mode liar|resmi|royalrumble|practice --motor 0..3 --driver good|bad|plain|idle|jump
//               --balloon take|skip [--nickname NAME] [--window] [--record FILE] [--ghost] [flags]
//   gaspol replay FILE [--window]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::int64_t> frames;
    std::optional<double> frameTime;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> profileDir;
    std::optional<std::string> script;          // an automation script to play
    std::optional<std::string> server;          // the game server's base URL
    bool demo = false;                          // the engine demo scene instead of the game
    std::optional<int> quality;                 // 0..5
    std::optional<std::pair<int, int>> size;    // window size in pixels
    std::optional<std::string> screenshot;      // write this PNG, then stop (windowed)
    std::optional<std::int64_t> screenshotFrame;
    // The race command's choices.
    std::optional<std::string> mode;
    std::optional<int> motor;
    std::optional<std::string> driver;
    std::optional<std::string> balloon;
    std::optional<std::string> nickname;
    bool window = false;  // the race command in a window
    std::optional<std::string> record;  // write the race's replay here
    bool ghost = false;     // a headless race rides against the best run's ghost
    bool noGhost = false;   // no ghost in the game or a race in a window
    std::vector<std::string> words;  // the command and its arguments, flags removed
};

struct ParseResult {
    std::optional<CommandLine> line;
    std::string error;  // set when `line` is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace app
