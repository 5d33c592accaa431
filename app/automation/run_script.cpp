// The script loop: commands between frames until the runner is done.
#include "app/automation/run_script.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/headless_pacer.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"

namespace app {

// Loads a script, then alternates the runner's commands with single world frames until the runner
// finishes or is aborted. advance() comes first in each round, so the opening commands run before
// any frame does, and the exit code is read from the runner once the loop ends. A file that cannot
// be opened ends the run earlier, before a runner exists.
std::optional<Script> readScriptFile(const std::string& path, std::ostream& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report << path << ": cannot read the script\n";
        engine::logError("script ", path, ": cannot read it");
        return std::nullopt;
    }
    std::ostringstream source;
    source << in.rdbuf();
    return parseScript(path, source.str());
}

int runScript(engine::World& world, const std::string& path, const ScriptOptions& options) {
    std::ostream& report = options.report != nullptr ? *options.report : std::cerr;
    std::optional<Script> script = readScriptFile(path, report);
    if (!script) return static_cast<int>(ScriptExit::Error);

    // The runner reports parse problems in its constructor; the first advance() then returns
    // Finished and no frame is run.
    ScriptRunner runner(world, std::move(*script), options.hooks, report);
    std::int64_t frames = 0;
    engine::HeadlessPacer pacer(engine::LoopSettings::kDefaultHeadlessFrameTime);
    while (runner.advance() == ScriptRunner::Status::Running) {
        // Compares the frames already run, before counting this one: with maxFrames 2, two frames
        // run and the third Running status aborts.
        if (frames++ >= options.maxFrames) {
            runner.abort("still running at line " + std::to_string(runner.currentLine()) + " after " +
                         std::to_string(options.maxFrames) + " frames");
            break;
        }
        // SIGINT or SIGTERM: stop between frames like the main loop, so the game shuts down cleanly.
        if (engine::MainLoop::stopRequested()) {
            runner.abort("stopped by a signal at line " + std::to_string(runner.currentLine()));
            break;
        }
        if (options.runFrame) {
            options.runFrame();
        } else {
            pacer.beforeFrame(world);
            world.runFrame(engine::LoopSettings::kDefaultHeadlessFrameTime);
        }
    }
    engine::logInfo("script ", path, ": ", runner.exitCode() == 0 ? "passed" : "did not pass", " after ", frames,
                    " frames");
    return runner.exitCode();
}

}  // namespace app
