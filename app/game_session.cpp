// One run of the game. See game_session.h.
#include "app/game_session.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/automation/renderer_screenshots.h"
#include "app/automation/run_script.h"
#include "app/automation/script_runner.h"
#include "app/demo/demo.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_adapter.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "game/backend/backend_launcher_server.h"
#include "game/backend/score_socket.h"
#include "game/content/arena_look.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"

namespace app {

namespace {

// The moment the program started (static initialisation, before main), for the start-up time.
const auto kProgramStart = std::chrono::steady_clock::now();

// Logs how long the first frame of the title screen took to come up from the program's start.
void reportStartUp(const engine::World& world, bool& reported) {
    if (reported || world.time().frameCount < 1) return;
    reported = true;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
    engine::logInfo("title screen up after ", milliseconds, " ms");
}

demo::DemoOptions demoOptions(const CommandLine& line) {
    demo::DemoOptions options;
    options.headless = line.headless;
    options.seed = line.seed.value_or(1);
    options.maxFrames = line.frames.value_or(-1);
    if (line.quality) options.quality = *line.quality;
    if (line.size) {
        options.width = line.size->first;
        options.height = line.size->second;
    }
    if (line.screenshot) options.screenshotPath = *line.screenshot;
    if (line.screenshotFrame) options.screenshotFrame = *line.screenshotFrame;
    if (line.script) options.scriptPath = *line.script;
    return options;
}

// The game from its title screen, headless or in a window: the engine's systems in frame
// order (the window's events, input, the UI that reads it, physics, web requests, the score
// socket's results, the launcher's server calls, sound), the scenes and the main loop.
int runGame(const CommandLine& line, bool windowed) {
    engine::World world;
    const std::uint64_t seed = line.seed.value_or(1);
    world.random().reseed(seed);
    std::optional<Script> script;
    if (windowed && line.script) {
        script = readScriptFile(*line.script, std::cerr);
        if (!script) return static_cast<int>(ScriptExit::Error);
    }
    std::unique_ptr<engine::Window> window;
    if (windowed) {
        engine::WindowSettings settings;
        settings.title = "gaspol";
        if (line.size) {
            settings.width = line.size->first;
            settings.height = line.size->second;
        }
        try {
            window = std::make_unique<engine::Window>(settings);
        } catch (const std::exception& failure) {
            std::cerr << "gaspol: cannot open a window: " << failure.what() << "\n";
            return 1;
        }
        window->attach(world);
    }
    engine::InputSystem input;
    engine::SdlInputAdapter adapter(input.input());
    world.addSystem(&input);
    if (window) window->setEventListener([&adapter](const SDL_Event& event) { adapter.handle(event); });
    engine::UiSystem ui(world, &input.input());
    ui.setWindowSize({1280.0f, 720.0f});
    world.addSystem(&ui);
    engine::PhysicsWorld physics(world);
    world.addSystem(&physics);
    engine::WebClient web;
    world.addSystem(&web);
    game::ScoreSocket scoreSocket;
    world.addSystem(&scoreSocket);
    game::BackendLauncherServer launcherCalls;  // the launcher's reports and reloads
    world.addSystem(&launcherCalls);
    engine::AudioSettings audioSettings;
    audioSettings.headless = !windowed;
    engine::AudioSystem audio(audioSettings);
    world.addSystem(&audio);
    std::unique_ptr<engine::Renderer> renderer;
    if (window) {
        try {
            renderer = std::make_unique<engine::Renderer>(world, window.get(), line.quality.value_or(3));
        } catch (const std::exception& failure) {
            std::cerr << "gaspol: cannot start the renderer: " << failure.what() << "\n";
            return 1;
        }
        renderer->addUiDrawList(&ui.drawList());
        game::applyNightSky(renderer->environment());
    }
    auto windowSize = [&] {
        if (!window) return;
        const glm::vec2 size(window->size());
        ui.setWindowSize(size);
        adapter.setWindowSize(size);
    };
    windowSize();

    game::registerScenes(world);
    game::createPersistentObjects(world);
    world.loadScene(game::kTitleScene);

    engine::LoopSettings settings;
    settings.headless = !windowed;
    settings.frameTime = line.frameTime.value_or(engine::LoopSettings::kDefaultHeadlessFrameTime);
    settings.maxFrames = line.frames.value_or(-1);
    engine::MainLoop::installSignalHandlers();
    engine::logInfo(windowed ? "windowed run: seed " : "headless run: seed ", seed, ", frame time ",
                    settings.frameTime, " s");
    int code = 0;
    std::int64_t frames = 0;
    if (!windowed && line.script) {
        ScriptOptions options;
        bool reported = false;
        options.runFrame = [&] {
            world.runFrame(settings.frameTime);
            ++frames;
            reportStartUp(world, reported);
        };
        code = runScript(world, *line.script, options);
    } else {
        int screenshotsPending = 0;
        std::optional<bool> screenshotWritten;
        bool screenshotAsked = false;
        std::unique_ptr<ScriptRunner> runner;
        if (script) {
            runner = std::make_unique<ScriptRunner>(world, std::move(*script),
                                                    rendererScreenshots(renderer.get(), screenshotsPending), std::cerr);
        }
        engine::MainLoop loop(world, settings);
        bool reported = false;
        loop.run([&] {
            reportStartUp(world, reported);
            windowSize();
            if (window && window->closeRequested()) return false;
            if (runner) {
                if (!runner->finished()) runner->advance();
                return !(runner->finished() && screenshotsPending == 0);
            }
            if (renderer && line.screenshot) {
                if (!screenshotAsked && world.time().frameCount + 1 >= line.screenshotFrame.value_or(120)) {
                    screenshotAsked = true;
                    renderer->requestScreenshot(*line.screenshot,
                                                [&](bool written, const std::string&) { screenshotWritten = written; });
                }
                if (screenshotWritten.has_value()) return false;
            }
            return true;
        });
        frames = loop.framesRun();
        if (runner) {
            if (!runner->finished()) runner->abort("the window closed before the script ended");
            code = runner->exitCode();
        } else if (line.screenshot && screenshotWritten != true) {
            code = 1;
        }
    }
    std::printf("gaspol: ran %lld frames, %.3f s of game time, seed %llu\n", static_cast<long long>(frames),
                world.time().time, static_cast<unsigned long long>(seed));
    game::RoomManager::Instance.reset();
    return code;
}
}  // namespace

int runWindowedGame(const CommandLine& line) {
    if (line.demo) return demo::runDemo(demoOptions(line));
    return runGame(line, true);
}

int runHeadlessGame(const CommandLine& line) {
    if (line.demo) return demo::runDemo(demoOptions(line));
    return runGame(line, false);
}

}  // namespace app
