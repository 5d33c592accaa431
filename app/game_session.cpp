// One run of the game. See game_session.h.
#include "app/game_session.h"

#include <cstdio>

#include "app/automation/run_script.h"
#include "app/demo/demo.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/net/web_client.h"
#include "engine/ui/ui_system.h"
#include "game/backend/backend_launcher_server.h"
#include "game/backend/score_socket.h"
#include "game/content/scenes.h"

namespace app {

namespace {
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
}  // namespace

int runWindowedGame(const CommandLine& line) { return demo::runDemo(demoOptions(line)); }

int runHeadlessGame(const CommandLine& line) {
    if (line.demo) return demo::runDemo(demoOptions(line));

    engine::World world;
    const std::uint64_t seed = line.seed.value_or(1);
    world.random().reseed(seed);
    // The engine's systems, in frame order: input, the UI that reads it, web requests and
    // the score socket's results.
    engine::InputSystem input;
    world.addSystem(&input);
    engine::UiSystem ui(world, &input.input());
    ui.setWindowSize({1280.0f, 720.0f});
    world.addSystem(&ui);
    engine::WebClient web;
    world.addSystem(&web);
    game::ScoreSocket scoreSocket;
    world.addSystem(&scoreSocket);
    game::BackendLauncherServer launcherCalls;  // the launcher's reports and reloads
    world.addSystem(&launcherCalls);

    game::registerScenes(world);
    game::createPersistentObjects(world);
    world.loadScene(game::kTitleScene);

    engine::LoopSettings settings;
    settings.headless = true;
    settings.frameTime = line.frameTime.value_or(engine::LoopSettings::kDefaultHeadlessFrameTime);
    settings.maxFrames = line.frames.value_or(-1);
    engine::MainLoop::installSignalHandlers();
    engine::logInfo("headless run: seed ", seed, ", frame time ", settings.frameTime, " s");
    int code = 0;
    std::int64_t frames = 0;
    if (line.script) {
        ScriptOptions options;
        options.runFrame = [&] {
            world.runFrame(settings.frameTime);
            ++frames;
        };
        code = runScript(world, *line.script, options);
    } else {
        engine::MainLoop loop(world, settings);
        loop.run();
        frames = loop.framesRun();
    }
    std::printf("gaspol: ran %lld frames, %.3f s of game time, seed %llu\n", static_cast<long long>(frames),
                world.time().time, static_cast<unsigned long long>(seed));
    return code;
}

}  // namespace app
