// One run of the game. See game_session.h.
#include "app/game_session.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/automation/renderer_screenshots.h"
#include "app/automation/run_script.h"
#include "app/automation/script_runner.h"
#include "app/demo/demo.h"
#include "app/replay_command.h"
#include "app/screen/player_screen.h"
#include "engine/sdk/desktop_advertising.h"
#include "engine/sdk/desktop_gallery.h"
#include "engine/sdk/platform_events.h"
#include "engine/sdk/sharing.h"
#include "engine/audio/audio_system.h"
#include "engine/core/headless_pacer.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/store/profile_store.h"
#include "game/backend/backend_launcher_server.h"
#include "game/backend/env.h"
#include "game/backend/score_socket.h"
#include "game/content/arena_look.h"
#include "game/content/look_kit.h"
#include "game/content/scenes.h"
#include "game/content/sound_bank.h"
#include "game/content/title_warm_up.h"
#include "game/effects/screen_tools.h"
#include "game/match/room_manager.h"
#include "game/profile/race_outcome.h"
#include "game/services/desktop_services.h"
#include "game/settings/quality_choice.h"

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
    if (!windowed) {
        // Headless nothing hears the null audio device and nothing draws the scenes.
        game::sounds::leaveUnheardClipsSilent();
        game::look::leaveUnseenLooksBare();
    }
    engine::World world;
    const std::uint64_t seed = line.seed.value_or(1);
    world.random().reseed(seed);
    std::optional<Script> script;
    if (windowed && line.script) {
        script = readScriptFile(*line.script, std::cerr);
        if (!script) return static_cast<int>(ScriptExit::Error);
    }
    std::optional<engine::WindowSettings> windowSettings;
    if (windowed) {
        windowSettings.emplace();
        windowSettings->title = "gaspol";
        if (line.size) {
            windowSettings->width = line.size->first;
            windowSettings->height = line.size->second;
        }
    }
    std::optional<game::TitleWarmUp> warmUp;  // the title's music and libcurl while the window opens
    if (windowed) warmUp.emplace();
    std::unique_ptr<PlayerScreen> screen;
    try {
        screen = std::make_unique<PlayerScreen>(world, windowSettings);
    } catch (const std::exception& failure) {
        std::cerr << "gaspol: " << failure.what() << "\n";
        return 1;
    }
    engine::PlatformEvents platformEvents;  // the platforms' answers, delivered as a frame begins
    world.addSystem(&platformEvents);
    engine::DesktopAdvertising advertising(world, platformEvents);
    world.addSystem(&advertising);
    engine::DesktopSharing sharing(platformEvents);
    world.addSystem(&sharing);
    engine::DesktopGallery gallery(game::picturesFolderSetting());  // where screenshots go
    world.addSystem(&gallery);
    engine::PhysicsWorld physics(world);
    world.addSystem(&physics);
    engine::WebClient web;
    world.addSystem(&web);
    game::ScoreSocket scoreSocket;
    world.addSystem(&scoreSocket);
    game::BackendLauncherServer launcherCalls;  // the launcher's reports and reloads
    world.addSystem(&launcherCalls);
    const std::string profileFolder = std::filesystem::path(engine::profileStore().path()).parent_path().string();
    game::DesktopServices services(world, platformEvents, profileFolder);  // game services in the profile folder
    engine::AudioSettings audioSettings;
    audioSettings.headless = !windowed;
    audioSettings.outputLater = true;  // opened once the title is up (below)
    engine::AudioSystem audio(audioSettings);
    world.addSystem(&audio);
    engine::Renderer* renderer = nullptr;
    if (windowed) {
        try {
            // The stored quality (5 on a fresh profile); --quality holds for this run.
            game::setQualityOverride(line.quality);
            renderer = &screen->startRenderer(game::startingQualityLevel());
        } catch (const std::exception& failure) {
            std::cerr << "gaspol: " << failure.what() << "\n";
            return 1;
        }
        game::applyNightSky(renderer->environment());
    }

    game::registerScenes(world);
    game::createPersistentObjects(world);

    engine::LoopSettings settings;
    settings.headless = !windowed;
    settings.frameTime = line.frameTime.value_or(engine::LoopSettings::kDefaultHeadlessFrameTime);
    settings.maxFrames = line.frames.value_or(-1);
    // Every race is kept as "last.replay"; the best run rides as a ghost unless --no-ghost or
    // the player's choice (read at each race) says no.
    const bool ghosts = !line.noGhost;
    GameRaceRecording races(world, std::filesystem::path(engine::profileStore().path()).parent_path().string(),
                            ghosts);
    world.loadScene(game::kTitleScene);
    engine::MainLoop::installSignalHandlers();
    engine::logInfo(windowed ? "windowed run: seed " : "headless run: seed ", seed, ", frame time ",
                    settings.frameTime, " s");
    int code = 0;
    std::int64_t frames = 0;
    if (!windowed && line.script) {
        ScriptOptions options;
        bool reported = false;
        engine::HeadlessPacer pacer(settings.frameTime);
        options.runFrame = [&] {
            pacer.beforeFrame(world);
            world.runFrame(settings.frameTime);
            races.afterFrame();
            ++frames;
            reportStartUp(world, reported);
        };
        code = runScript(world, *line.script, options);
    } else {
        std::optional<bool> screenshotWritten;
        bool screenshotAsked = false;
        std::unique_ptr<ScriptRunner> runner;
        if (script) {
            runner = std::make_unique<ScriptRunner>(world, std::move(*script),
                                                    rendererScreenshots(renderer), std::cerr);
        }
        engine::MainLoop loop(world, settings);
        bool reported = false;
        loop.run([&] {
            races.afterFrame();
            reportStartUp(world, reported);
            audio.openOutput();  // after the first frame is shown; nothing after that
            screen->followWindowSize();
            if (screen->closeRequested()) return false;
            if (runner) {
                if (!runner->finished()) runner->advance();
                return !runner->finished();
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
    // A race won but not yet paid when the window closed or a stop signal came is paid now.
    game::settleDecidedWin();
    races.afterFrame();
    races.finish();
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
