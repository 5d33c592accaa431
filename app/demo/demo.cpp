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
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_adapter.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace app::demo {

int runDemo(const DemoOptions& options) {
    engine::World world;
    world.random().reseed(options.seed);

    // A script is read before anything opens, so a bad file fails at once.
    std::optional<Script> script;
    if (!options.scriptPath.empty()) {
        script = readScriptFile(options.scriptPath, std::cerr);
        if (!script) return static_cast<int>(ScriptExit::Error);
    }

    std::unique_ptr<engine::Window> window;
    if (!options.headless) {
        engine::WindowSettings settings;
        settings.title = "gaspol";
        settings.width = options.width;
        settings.height = options.height;
        try {
            window = std::make_unique<engine::Window>(settings);
        } catch (const std::exception& failure) {
            engine::logError("demo: ", failure.what());
            return 1;
        }
        window->attach(world);  // first, so its events are there for every later system
    }
    engine::InputSystem input;
    engine::SdlInputAdapter adapter(input.input());
    world.addSystem(&input);
    if (window) window->setEventListener([&adapter](const SDL_Event& event) { adapter.handle(event); });
    engine::UiSystem ui(world, &input.input());
    world.addSystem(&ui);  // before the renderer: the UI fills its list, then it is drawn
    engine::AudioSettings audioSettings;
    audioSettings.headless = options.headless;
    engine::AudioSystem audio(audioSettings);
    world.addSystem(&audio);

    std::unique_ptr<engine::Renderer> renderer;
    try {
        renderer = std::make_unique<engine::Renderer>(world, window.get(), options.quality);
    } catch (const std::exception& failure) {
        engine::logError("demo: ", failure.what());
        return 1;
    }
    auto windowSize = [&] {
        const glm::vec2 size = window ? glm::vec2(window->size()) : glm::vec2(options.width, options.height);
        ui.setWindowSize(size);
        adapter.setWindowSize(size);
    };
    windowSize();
    std::unique_ptr<DemoScene> scene = buildDemoScene(world, *renderer);
    std::unique_ptr<DemoWidgets> widgets = buildDemoWidgets(*scene);
    renderer->addUiDrawList(&ui.drawList());
    if (options.afterBuild) options.afterBuild(*scene);

    // The script's screenshots are written when the next frame is presented.
    int screenshotsPending = 0;
    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        runner = std::make_unique<ScriptRunner>(world, std::move(*script),
                                                rendererScreenshots(window ? renderer.get() : nullptr, screenshotsPending),
                                                std::cerr);
    }

    engine::LoopSettings loop;
    loop.headless = options.headless;
    loop.maxFrames = options.maxFrames;
    engine::MainLoop::installSignalHandlers();
    engine::MainLoop mainLoop(world, loop);
    std::optional<bool> screenshotWritten;
    bool screenshotAsked = false;
    if (runner && runner->advance() == ScriptRunner::Status::Finished && screenshotsPending == 0) {
        return runner->exitCode();
    }
    mainLoop.run([&] {
        windowSize();
        if (options.everyFrame) options.everyFrame(*scene);
        if (window && window->closeRequested()) return false;
        if (runner) {
            // Ends with the script, once its last screenshot is on disk.
            if (!runner->finished()) runner->advance();
            return !(runner->finished() && screenshotsPending == 0);
        }
        if (!options.screenshotPath.empty()) {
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
        if (!runner->finished()) runner->abort("the run ended before the script did");
        return runner->exitCode();
    }
    if (!options.screenshotPath.empty() && screenshotWritten != true) return 1;
    return 0;
}

}  // namespace app::demo
