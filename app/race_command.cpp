// The race command. See race_command.h.
#include "app/race_command.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/store/profile_store.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/race/bike_control.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_autopilot.h"
#include "game/race/time_slip.h"

namespace app {

namespace {

constexpr double kFrameTime = 0.025;      // the race runs at 40 frames a second
constexpr double kGiveUpAfter = 120.0;    // game seconds from the scene load
constexpr double kPracticeLength = 30.0;  // game seconds from the third light

// The lobby's coin threshold of a mode, and the scene its search loads.
int thresholdOf(const std::string& mode) {
    if (mode == "liar" || mode == "royalrumble") return 500;
    if (mode == "resmi") return 100;
    return 0;
}
int sceneOf(const std::string& mode) {
    if (mode == "resmi") return game::kOfficialArenaScene;
    if (mode == "practice") return game::kPracticeScene;
    return game::kDragArenaScene;
}

// The liar entry's bot grade: 0 after a draw of 60 or more, 1 or 2 below 40, and between the
// two the opposite of the previous grade's kind.
int drawBotGrade(engine::World& world, int previous) {
    const int r = world.random().intInclusive(0, 99);
    int grade = 0;
    if (r < 40 || (r < 60 && previous == 0)) grade = world.random().intInclusive(1, 2);
    engine::logInfo("winChange ", r, " selectedMotorBot ", grade);
    return grade;
}

nlohmann::json orNull(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

int runRaceCommand(const CommandLine& line, engine::ProfileStore& store) {
    const RaceRun run = runRace(line, store);
    if (run.code == 0) {
        std::cout << run.result.dump() << "\n";
    } else {
        std::cerr << "gaspol race: " << run.error << "\n";
        if (run.code == 2) std::cerr << usageText() << "\n";
    }
    return run.code;
}

RaceRun runRace(const CommandLine& line, engine::ProfileStore& store) {
    RaceRun run;
    if (!line.mode || !line.driver || !line.balloon) {
        run.code = 2;
        run.error = "--mode, --driver and --balloon are needed";
        return run;
    }
    const std::string mode = *line.mode;
    engine::World world;
    world.random().reseed(line.seed.value_or(1));
    engine::PhysicsWorld physics(world);
    world.addSystem(&physics);
    game::registerScenes(world);
    game::createPersistentObjects(world);
    auto& log = engine::Log::instance();
    log.startCapture();

    [&] {
        if (!game::restoreStoredPlayer()) {
            if (!line.nickname) {
                run.error = "the profile is empty; give --nickname NAME to sign up first";
                run.code = 1;
                return;
            }
            game::offlineSignUp(*line.nickname);
        }
        const int coinsBefore = store.readInt(game::keys::kScore);
        if (coinsBefore < thresholdOf(mode)) {
            run.error = "Coin is not enough !! add more coin (" + std::to_string(coinsBefore) + " coins, " + mode +
                        " needs " + std::to_string(thresholdOf(mode)) + ")";
            run.code = 1;
            return;
        }
        if (line.motor) store.writeInt(game::keys::kSelectedMotor, *line.motor);
        game::Launcher& launcher = *game::Launcher::instance;
        launcher.playerState.clear();
        launcher.selectedMotorBot = mode == "liar" ? drawBotGrade(world, launcher.selectedMotorBot) : 0;
        launcher.RaceMode = mode;

        const auto wallStart = std::chrono::steady_clock::now();
        world.loadScene(sceneOf(mode));
        game::DriverStyle style = game::DriverStyle::good;
        game::parseDriverStyle(*line.driver, style);
        engine::GameObject& driver = world.createObject("autopilot");
        auto& autopilot = driver.addComponent<game::RaceAutopilot>();
        autopilot.style = style;
        autopilot.takeBalloon = *line.balloon == "take";
        auto& slip = world.createObject("timeslip").addComponent<game::TimeSlip>();
        slip.strip = game::stripOf(mode);
        auto& botSlip = world.createObject("bot timeslip").addComponent<game::TimeSlip>();
        botSlip.strip = slip.strip;
        botSlip.followBot = true;

        const engine::Time& clock = world.time();
        auto settled = [&] {
            const game::LampuController* lights = game::LampuController::instance.get();
            if (lights != nullptr && (lights->winShown || lights->defeatShown)) return true;
            const game::BikeControl* player = slip.bike();
            const game::BikeControl* bot = botSlip.bike();
            if (player != nullptr && player->pelanggaran && (bot == nullptr || bot->meFinish)) return true;
            const auto third = slip.thirdLightAt();
            return mode == "practice" && third && clock.timeSinceLevelLoad() >= *third + kPracticeLength;
        };
        do {
            world.runFrame(kFrameTime);
        } while (!settled() && clock.timeSinceLevelLoad() < kGiveUpAfter);
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        log.stopCapture();

        nlohmann::json activity = nlohmann::json::array();
        bool playerWon = false;
        for (const auto& report : launcher.activityReports) {
            activity.push_back({{"event", report.event}, {"data", report.data}});
            playerWon = playerWon || (report.event == "race" && report.data == "win");
        }
        const game::BikeControl* bot = botSlip.bike();
        nlohmann::json winner = nullptr;
        if (playerWon) winner = "player";
        else if (bot != nullptr && bot->meFinish && mode != "practice") winner = "bot";
        nlohmann::json lines = nlohmann::json::array();
        for (const engine::LogLine& logged : log.captured()) lines.push_back(logged.text);
        const game::TimeSlipMarks& marks = slip.marks();
        run.result = {
            {"mode", mode},
            {"winner", winner},
            {"player_finish_time", orNull(slip.finishedAt())},
            {"bot_finish_time", orNull(botSlip.finishedAt())},
            {"coins_before", coinsBefore},
            {"coins_after", store.readInt(game::keys::kScore)},
            {"history_last_race", store.has(game::keys::kHistoryLastRace)
                                      ? nlohmann::json(store.readText(game::keys::kHistoryLastRace))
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
            {"wall_seconds", wallSeconds},
        };
    }();
    log.stopCapture();
    game::RoomManager::Instance.reset();
    world.removeSystem(&physics);
    return run;
}

}  // namespace app
