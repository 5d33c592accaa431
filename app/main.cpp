// The `gaspol` executable: the game (in a window or headless), the demo, automation scripts
// and the profile command.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/profile_command.h"
#include "app/race_command.h"
#include "app/replay_command.h"
#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/backend/env.h"

namespace {

// Turns the command line into one run of the program and its exit code. The arguments are parsed
// and checked against each other first, so a bad combination or a missing display ends the run
// before a folder or file is touched. A replay branches off before the player's profile is opened.
// The other commands share one setup: the profile folder, then the log file and the store in it,
// then the settings file, and last the race, profile or game function that does the work.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int usage(const std::string& why) {
    std::cerr << "gaspol: " << why << "\n" << app::usageText() << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(arguments);
    if (!parsed.line) return usage(parsed.error);
    const app::CommandLine& line = *parsed.line;
    if (line.help) {
        std::cout << app::usageText() << "\n";
        return 0;
    }
    // The first word picks the command; with no words at all the game itself runs, and an unknown
    // word is refused below.
    const bool profileCommand = !line.words.empty() && line.words[0] == "profile";
    const bool raceCommand = !line.words.empty() && line.words[0] == "race";
    const bool replayCommand = !line.words.empty() && line.words[0] == "replay";
    if (!line.words.empty() && !profileCommand && !raceCommand && !replayCommand) {
        return usage("unknown command '" + line.words[0] + "'");
    }
    if (replayCommand) {
        // A replay never opens the player's profile: it races on a throwaway one of its own.
        if (line.window && !hasDisplay()) {
            std::cerr << "gaspol: no display found. Run `gaspol replay FILE` without --window to replay headless.\n";
            return 2;
        }
        engine::Log::instance().setConsoleEnabled(false);  // stdout carries the JSON
        return app::runReplayCommand(line);
    }
    if (raceCommand && line.words.size() > 1) return usage("race takes no words, only its flags");
    if (line.headless && line.screenshot) return usage("--screenshot needs a window, not --headless");
    // A replay has already returned above, so race is the one command left that may take --window.
    if (line.window && !raceCommand) return usage("--window goes with the race and replay commands");
    if ((line.record || line.ghost) && !raceCommand) return usage("--record and --ghost go with the race command");
    // The game opens a window unless --headless is given, a race only with --window, the profile
    // command never. So plain `gaspol` needs a display, while `gaspol race` and `gaspol profile
    // dump` run without one.
    const bool windowed = (!profileCommand && !raceCommand && !line.headless) || (raceCommand && line.window);
    if (windowed && !hasDisplay()) {
        std::cerr << (raceCommand ? "gaspol: no display found. Run `gaspol race` without --window to race headless.\n"
                                  : "gaspol: no display found. Run `gaspol --headless` to play without a window.\n");
        return 2;
    }
    auto& log = engine::Log::instance();
    if (profileCommand) log.setConsoleLevel(engine::LogLevel::Warning);
    if (raceCommand) log.setConsoleEnabled(false);  // stdout carries the JSON; the log goes to the file
    // The folder has to exist before the log file and the store are opened in it.
    const std::string folder = engine::resolveProfileFolder(line.profileDir);
    if (const std::string failure = engine::makePrivateFolders(folder); !failure.empty()) {
        std::cerr << "gaspol: cannot create the profile folder " << folder << ": " << failure << "\n";
        return 1;
    }
    log.openFile((std::filesystem::path(folder) / "gaspol.log").string());

    std::unique_ptr<engine::ProfileStore> store;
    try {
        store = std::make_unique<engine::ProfileStore>(folder, engine::openCredentialStore(folder));
    } catch (const std::exception& failure) {
        std::cerr << "gaspol: cannot open the profile store in " << folder << ": " << failure.what() << "\n";
        return 1;
    }
    // Only a plain pointer is handed over and `store` keeps the ownership, so both returns below
    // install nullptr first.
    engine::installProfileStore(store.get());
    if (line.server && !game::Env::setBaseUrl(*line.server)) {
        engine::installProfileStore(nullptr);
        return usage("--server wants an http:// or https:// address");
    }
    // Set before the race branch asks for the "ghost" flag, which counts as on when it has no
    // value.
    game::Env::useSettingsFile((std::filesystem::path(folder) / "settings.json").string());
    int code;
    if (raceCommand) {
        code = app::runRaceCommand(line, *store, game::Env::flag("ghost").value_or(true));
    } else if (profileCommand) {
        // Passes on the words after "profile"; profileCommand is true only when that word is
        // there, so begin() + 1 is valid.
        code = app::runProfileCommand(*store, {line.words.begin() + 1, line.words.end()});
    } else if (windowed && !raceCommand) {
        code = app::runWindowedGame(line);
    } else {
        code = app::runHeadlessGame(line);
    }
    engine::installProfileStore(nullptr);
    return code;
}
