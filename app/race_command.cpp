// The race command. See race_command.h.
#include "app/race_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/automation/renderer_screenshots.h"
#include "app/automation/run_script.h"
#include "app/automation/script_runner.h"
#include "app/replay_command.h"
#include "app/screen/player_screen.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/sdk/desktop_gallery.h"
#include "engine/store/profile_store.h"
#include "game/effects/screen_tools.h"
#include "game/content/race_arenas.h"
#include "game/content/arena_look.h"
#include "game/content/look_kit.h"
#include "game/content/scenes.h"
#include "game/content/sound_bank.h"
#include "game/lobby/race_entry.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"
#include "game/race/driver_controls.h"
#include "game/race/race_autopilot.h"
#include "game/street/bike_control_road.h"
#include "game/street/road_autopilot.h"
#include "game/street/stop_watch.h"
#include "game/settings/quality_choice.h"

namespace app {

namespace {

constexpr double kFrameTime = 0.025;      // the race runs at 40 frames a second
constexpr double kPracticeLength = 30.0;  // game seconds from the third light

nlohmann::json orNull(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// One race from the lobby's hand-over on: the world with its physics, the profile checks,
// the scene, the autopilot (when a driving style is given) and the time slips.
class RaceSession {
public:
    RaceSession(const CommandLine& line, engine::ProfileStore& store, const RaceReplayHooks& hooks)
        : line_(line), store_(store), hooks_(hooks) {
        world.random().reseed(line.seed.value_or(1));
        world.addSystem(&physics_);
        // The log counts long repeats by the world's clock, so a headless race logs the same every run.
        engine::Log::instance().setClock([this] { return world.time().realtimeSinceStartup; });
    }
    ~RaceSession() {
        engine::Log::instance().stopCapture();
        engine::Log::instance().setClock({});
        game::RoomManager::Instance.reset();
        world.removeSystem(&physics_);
    }

    // Registers the game's scenes; the caller adds its own systems before or after.
    void registerGame() {
        game::registerScenes(world);
        game::createPersistentObjects(world);
        engine::Log::instance().startCapture();
    }

    // The lobby's part: the player, the threshold, the launcher; then the scene. Returns an
    // empty text on success, else why the race cannot start.
    std::string start() {
        const std::string& mode = *line_.mode;
        if (!game::restoreStoredPlayer()) {
            if (!line_.nickname) return "the profile is empty; give --nickname NAME to sign up first";
            game::offlineSignUp(*line_.nickname);
        }
        coinsBefore_ = store_.readInt(game::keys::kScore);
        // The lobby's entry. A given --motor is raced as it is (every model can be measured);
        // without one the stored selection passes the lobby's garage check, rental spend included.
        const game::RaceEntry entry =
            game::enterRace(track_, world.random(), {line_.motor, /*garageCheck=*/!line_.motor.has_value()});
        if (!entry.entered) {
            return entry.alert + " (" + std::to_string(coinsBefore_) + " coins, " + mode + " needs " +
                   std::to_string(track_.minimumCoins) + ")";
        }

        wallStart_ = std::chrono::steady_clock::now();
        beforeRaceSceneLoad(world, store_, hooks_);
        world.loadScene(track_.scene);
        const bool replayDrives = afterRaceSceneLoad(world, hooks_);
        if (line_.driver && !replayDrives) addAutopilot();
        return {};
    }

    // The stand-in for the player's thumbs: the road autopilot on the street's road
    // motorcycle, else the drag strip's.
    void addAutopilot() {
        game::DriverStyle style = game::DriverStyle::good;
        game::parseDriverStyle(*line_.driver, style);
        engine::GameObject& hand = world.createObject("autopilot");
        if (track_.roadBike) {
            hand.addComponent<game::RoadAutopilot>().style = style;
            return;
        }
        auto& autopilot = hand.addComponent<game::RaceAutopilot>();
        autopilot.style = style;
        autopilot.takeBalloon = line_.balloon && *line_.balloon == "take";
    }

    // The race is settled: the win or defeat alert shown; or the player disqualified and the
    // bot finished (or there is none); or practice over; or the time limit.
    bool settled() const {
        const game::RaceOutcome& outcome = game::Launcher::instance->outcome;
        if (outcome.resultShown) return true;
        if (outcome.falseStart && (outcome.botFinish || track_.lineup.bots == 0)) return true;
        const double now = world.time().timeSinceLevelLoad();
        if (track_.practice && outcome.greenLightAt && now >= *outcome.greenLightAt + kPracticeLength) {
            return true;
        }
        return now >= track_.headlessLimit;
    }

    // The race is over: the player leaves it, as going back to the lobby would. A road race
    // settles its stake at the end, so a defeat decided while the player was still on the road
    // costs the stake now (the drag race took it at the start).
    void leave() {
        if (!track_.roadBike) return;
        if (game::BikeControlRoad* player = game::BikeControlRoad::player.get()) {
            world.destroy(engine::ObjectHandle(player->gameObject()));
        }
    }

    nlohmann::json result() const {
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        auto& log = engine::Log::instance();
        nlohmann::json activity = nlohmann::json::array();
        for (const auto& report : game::Launcher::instance->activityReports) {
            activity.push_back({{"event", report.event}, {"data", report.data}});
        }
        const game::RaceOutcome& outcome = game::Launcher::instance->outcome;
        nlohmann::json winner = nullptr;
        if (outcome.winner == game::RaceOutcome::Winner::player) winner = "player";
        if (outcome.winner == game::RaceOutcome::Winner::bot) winner = "bot";
        nlohmann::json lines = nlohmann::json::array();
        for (const engine::LogLine& logged : log.captured()) lines.push_back(logged.text);
        const game::TimeSlipMarks& marks = outcome.playerSlip;
        const game::RiderMachine& machine = outcome.playerMachine;
        nlohmann::json rider = nullptr;
        if (machine.motorIndex >= 0) {
            rider = {{"motor", machine.motorIndex},
                     {"motor_type", machine.motorType},
                     {"engine_level", machine.engineLevel},
                     {"ban_level", machine.banLevel},
                     {"shock_level", machine.shockLevel},
                     {"frame_level", machine.frameLevel},
                     {"boreup", machine.boreup},
                     {"engine_blow", machine.engineBlow}};
        }
        nlohmann::json json = {
            {"mode", *line_.mode},
            {"rider", rider},
            {"winner", winner},
            {"player_finish_time", orNull(outcome.playerFinish)},
            {"bot_finish_time", orNull(outcome.botFinish)},
            {"coins_before", coinsBefore_},
            {"coins_after", store_.readInt(game::keys::kScore)},
            {"history_last_race", store_.has(game::keys::kHistoryLastRace)
                                      ? nlohmann::json(store_.readText(game::keys::kHistoryLastRace))
                                      : nlohmann::json(nullptr)},
            {"activity", activity},
            {"log", lines},
            {"timeslip",
             {{"reaction", orNull(marks.reaction)},
              {"ft60", orNull(marks.ft60)},
              {"ft330", orNull(marks.ft330)},
              {"m201", orNull(marks.m201)},
              {"m201_speed", orNull(marks.m201_speed)},
              {"et", orNull(marks.et)},
              {"trap_speed", orNull(marks.trap_speed)}}},
            {"game_seconds", world.time().timeSinceLevelLoad()},
            {"wall_seconds", wallSeconds},
        };
        addStreetResult(json);
        return json;
    }

    // The street race's part of the result: each bot's run, the stopwatch and the street level.
    void addStreetResult(nlohmann::json& json) const {
        const game::RaceOutcome& outcome = game::Launcher::instance->outcome;
        if (outcome.rivalCount > 0) {
            nlohmann::json bots = nlohmann::json::array();
            for (int i = 0; i < outcome.rivalCount; ++i) {
                const game::RivalRun& run = outcome.rivals[static_cast<std::size_t>(i)];
                bots.push_back({{"finished", run.finish.has_value()},
                                {"finish_time", orNull(run.finish)},
                                {"respawns", run.respawns}});
            }
            json["bots"] = bots;
        }
        if (const game::StopWatch* watch = game::StopWatch::instance.get()) {
            json["stopwatch"] = {{"limit", watch->limitSeconds},
                                 {"left", static_cast<double>(watch->timeRemaining)},
                                 {"shown", watch->shown}};
            json["street_level"] = store_.has(game::keys::kLevelStreet) ? nlohmann::json(store_.readInt(game::keys::kLevelStreet))
                                                                      : nlohmann::json(nullptr);
        }
    }

    engine::World world;

private:
    const CommandLine& line_;
    engine::ProfileStore& store_;
    const RaceReplayHooks& hooks_;
    engine::PhysicsWorld physics_{world};
    const game::RaceModeInfo& track_ = game::raceModeInfo(*line_.mode);
    int coinsBefore_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
};

std::string missingChoice(const CommandLine& line) {
    if (!line.mode) return "--mode is needed";
    if (line.balloon && !line.driver) return "--balloon goes with --driver";
    return {};
}

}  // namespace

int runRaceCommand(const CommandLine& line, engine::ProfileStore& store, bool ghostSetting) {
    if (std::string unwritable = checkRecordPath(line); !unwritable.empty()) {
        std::cerr << "gaspol race: " << unwritable << "\n";
        return 1;
    }
    const std::string folder = std::filesystem::path(store.path()).parent_path().string();
    const RaceReplayHooks hooks = raceCommandHooks(line, folder, ghostSetting);
    RaceRun run = line.window ? runRaceInWindow(line, store, hooks) : runRace(line, store, hooks);
    if (!run.result.is_null()) {
        if (std::string failed = keepRaceRecording(line, hooks, folder); !failed.empty()) {
            std::cerr << "gaspol race: " << failed << "\n";
            if (line.record && run.code == 0) run.code = 1;
        }
    }
    // A race that ran prints its result, also when a script's expectation failed.
    if (!run.result.is_null()) std::cout << run.result.dump() << "\n";
    if (run.code != 0 && !run.error.empty()) {
        std::cerr << "gaspol race: " << run.error << "\n";
        if (run.code == 2) std::cerr << usageText() << "\n";
    }
    return run.code;
}

RaceRun runRace(const CommandLine& line, engine::ProfileStore& store, const RaceReplayHooks& hooks) {
    RaceRun run;
    // Headless the autopilot drives (unless a replay does), so it needs all its choices.
    if (!line.mode || (!hooks.playback && (!line.driver || !line.balloon))) {
        run.code = 2;
        run.error = "--mode, --driver and --balloon are needed";
        return run;
    }
    // Headless there is no audio system to play the clips and no renderer to draw the looks.
    game::sounds::leaveUnheardClipsSilent();
    game::look::leaveUnseenLooksBare();
    RaceSession session(line, store, hooks);
    session.registerGame();
    if (std::string refused = session.start(); !refused.empty()) {
        run.code = 1;
        run.error = refused;
        return run;
    }
    if (hooks.playback) {
        playRecordedFrames(session.world, *hooks.playback, false);
    } else {
        do {
            session.world.runFrame(kFrameTime);
        } while (!session.settled());
    }
    game::settleDecidedWin();  // a decided win is paid however the race ended
    session.leave();
    endRaceRecording(hooks);
    run.result = session.result();
    return run;
}

RaceRun runRaceInWindow(const CommandLine& line, engine::ProfileStore& store, const RaceReplayHooks& hooks) {
    RaceRun run;
    if (std::string missing = missingChoice(line); !missing.empty()) {
        run.code = 2;
        run.error = missing;
        return run;
    }
    // A script is read before anything opens, so a bad file fails at once.
    std::optional<Script> script;
    if (line.script) {
        script = readScriptFile(*line.script, std::cerr);
        if (!script) {
            run.code = static_cast<int>(ScriptExit::Error);
            return run;
        }
    }
    RaceSession session(line, store, hooks);
    engine::World& world = session.world;
    engine::WindowSettings settings;
    settings.title = "gaspol";
    if (line.size) {
        settings.width = line.size->first;
        settings.height = line.size->second;
    }
    std::unique_ptr<PlayerScreen> screen;
    engine::AudioSystem audio(engine::AudioSettings{});
    engine::Renderer* renderer = nullptr;
    engine::DesktopGallery gallery(game::picturesFolderSetting());  // F12's screenshots
    world.addSystem(&gallery);
    try {
        screen = std::make_unique<PlayerScreen>(world, settings);
        world.addSystem(&audio);
        game::setQualityOverride(line.quality);  // else the stored quality
        renderer = &screen->startRenderer(game::startingQualityLevel());
    } catch (const std::exception& failure) {
        run.code = 1;
        run.error = failure.what();
        return run;
    }
    game::applyNightSky(renderer->environment());
    session.registerGame();
    if (std::string refused = session.start(); !refused.empty()) {
        run.code = 1;
        run.error = refused;
        return run;
    }

    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        runner = std::make_unique<ScriptRunner>(world, std::move(*script),
                                                rendererScreenshots(renderer), std::cerr);
    }
    bool leaving = false;
    game::ButtonInGameHandler::onBackToLobby = [&leaving] { leaving = true; };

    engine::LoopSettings loop;
    loop.headless = false;
    engine::MainLoop::installSignalHandlers();
    const auto afterFrame = [&] {
        screen->followWindowSize();
        if (screen->closeRequested() || leaving) return false;
        if (runner) {
            if (!runner->finished()) runner->advance();
            return !runner->finished();
        }
        return true;
    };
    if (hooks.playback) {
        playRecordedFrames(world, *hooks.playback, true, afterFrame);
    } else {
        engine::MainLoop mainLoop(world, loop);
        mainLoop.run(afterFrame);
    }
    game::ButtonInGameHandler::onBackToLobby = nullptr;
    // A script that pressed the back button as its last step ends with it.
    if (leaving && runner && !runner->finished()) runner->advance();
    if (runner && !runner->finished()) runner->abort("the race was left before the script ended");
    game::settleDecidedWin();  // a decided win is paid however the race ended
    session.leave();
    endRaceRecording(hooks);
    run.result = session.result();
    if (runner) run.code = runner->exitCode();
    return run;
}

}  // namespace app
