// Runs an automation script file to its end: `gaspol [--headless] --script FILE`.
//
// Reads and parses the file, then alternates the runner's commands with the world's frames
// (`runFrame`, by default one headless frame of 1/40 s) until the script ends, quits, fails
// or runs past `maxFrames`. Returns the process exit code: 0 passed, 1 an expectation
// failed, 2 an error (unreadable file, unknown command, missing or inactive object, time-out).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/automation/script_runner.h"
#include "engine/core/world.h"

namespace app {

struct ScriptOptions {
    std::function<void()> runFrame;   // empty: world.runFrame(1/40 s)
    ScriptHooks hooks;
    std::int64_t maxFrames = 40 * 60 * 10;  // ten minutes of headless frames
    std::ostream* report = nullptr;   // where failures are printed; nullptr: stderr
};

int runScript(engine::World& world, const std::string& path, const ScriptOptions& options = {});

// Reads and parses a script file; an unreadable file is reported and gives nothing (the
// runner reports parse problems itself when it starts).
std::optional<Script> readScriptFile(const std::string& path, std::ostream& report);

}  // namespace app
