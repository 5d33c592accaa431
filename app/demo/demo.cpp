// Runs the demo: the window (or the null renderer), input, UI, audio, the scene, the main
// loop, and optionally an automation script. See demo.h.
#include "app/demo/demo.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/automation/renderer_screenshots.h"
#include "app/automation/run_script.h"
#include "app/automation/script_runner.h"
#include "app/demo/demo_widgets.h"
#include "app/screen/player_screen.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace app::demo {

// Puts the demo together and runs it to its exit code. The script file is read first, then the
// screen, audio and renderer are started, then the scene and its widgets are built on that
// renderer, and at last the main loop calls back until something asks it to stop. A run ends in
// one of two ways: with a script, the runner decides both the end and the exit code; without one,
// the screenshot, the window or the frame limit does.
int runDemo(const DemoOptions& options) {
    engine::World world;
    world.random().reseed(options.seed);

    // A script is read before anything opens, so a bad file fails at once.
    std::optional<Script> script;
    if (!options.scriptPath.empty()) {
        script = readScriptFile(options.scriptPath, std::cerr);
        if (!script) return static_cast<int>(ScriptExit::Error);
    }

    // Stays empty when headless, and that is how PlayerScreen can tell that no window is wanted.
    std::optional<engine::WindowSettings> windowSettings;
    if (!options.headless) {
        windowSettings.emplace();
        windowSettings->title = "gaspol";
        windowSettings->width = options.width;
        windowSettings->height = options.height;
    }
    std::unique_ptr<PlayerScreen> screen;
    engine::AudioSettings audioSettings;
    audioSettings.headless = options.headless;
    engine::AudioSystem audio(audioSettings);
    engine::Renderer* renderer = nullptr;
    // Only the start of the screen and renderer is guarded: a failure there is logged and becomes
    // exit code 1.
    try {
        screen = std::make_unique<PlayerScreen>(world, windowSettings,
                                                glm::vec2(static_cast<float>(options.width),
                                                          static_cast<float>(options.height)));
        world.addSystem(&audio);
        renderer = &screen->startRenderer(options.quality);  // offscreen when headless
    } catch (const std::exception& failure) {
        engine::logError("demo: ", failure.what());
        return 1;
    }
    engine::Window* window = screen->window();
    std::unique_ptr<DemoScene> scene = buildDemoScene(world, *renderer);
    std::unique_ptr<DemoWidgets> widgets = buildDemoWidgets(*scene);
    if (options.afterBuild) options.afterBuild(*scene);

    // A script's screenshot holds its later commands until the next frame is written.
    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        // The script's contents are moved away here, so later code must test runner and not
        // script. Without a window the screenshot helper gets a null renderer.
        runner = std::make_unique<ScriptRunner>(world, std::move(*script),
                                                rendererScreenshots(window ? renderer : nullptr),
                                                std::cerr);
    }

    engine::LoopSettings loop;
    loop.headless = options.headless;
    loop.maxFrames = options.maxFrames;
    engine::MainLoop::installSignalHandlers();
    engine::MainLoop mainLoop(world, loop);
    // Has three states: empty while no answer has come, then true or false as the callback
    // reports.
    std::optional<bool> screenshotWritten;
    bool screenshotAsked = false;
    // The script gets a first step before any frame, so one that finishes at once returns without
    // entering the loop.
    if (runner && runner->advance() == ScriptRunner::Status::Finished) {
        return runner->exitCode();
    }
    mainLoop.run([&] {
        screen->followWindowSize();
        if (options.everyFrame) options.everyFrame(*scene);
        if (screen->closeRequested()) return false;
        // This branch always returns, so with a script the screenshot options below have no
        // effect.
        if (runner) {
            // Ends with the script (which waits for its last screenshot to be on disk).
            if (!runner->finished()) runner->advance();
            return !runner->finished();
        }
        if (!options.screenshotPath.empty()) {
            // With screenshotFrame at 120 the request goes out when frameCount is 119. The flag
            // keeps it to a single request although the comparison stays true afterwards.
            if (!screenshotAsked && world.time().frameCount + 1 >= options.screenshotFrame) {
                screenshotAsked = true;
                renderer->requestScreenshot(options.screenshotPath,
                                            [&](bool written, const std::string&) { screenshotWritten = written; });
            }
            if (screenshotWritten.has_value()) return false;
        }
        return true;
    });
    engine::logInfo("demo: ", mainLoop.framesRun(), " frames");
    if (runner) {
        // A closed window or the frame limit can stop the loop in mid-script; the abort must come
        // before the exit code is read.
        if (!runner->finished()) runner->abort("the run ended before the script did");
        return runner->exitCode();
    }
    // An empty optional also differs from true, so a run that stops before the picture was written
    // returns 1 as well.
    if (!options.screenshotPath.empty() && screenshotWritten != true) return 1;
    return 0;
}

}  // namespace app::demo
