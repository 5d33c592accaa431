// Race replays on the command line. See replay_command.h.
#include "app/replay_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/race_command.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/motor_index.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"
#include "game/replay/best_runs.h"
#include "game/replay/ghost_rider.h"
#include "game/backend/env.h"
#include "game/settings/ghost_choice.h"
#include "game/replay/race_profile_values.h"
#include "game/replay/race_start.h"
#include "game/replay/replay_driver.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_recorder.h"

namespace app {

// Records races, plays them back and keeps the best runs as ghosts. RaceReplayHooks carries the
// recording, the replay to play and the ghost to ride with through a race: beforeRaceSceneLoad
// restores or captures the start, afterRaceSceneLoad adds the objects that use the hooks, and
// endRaceRecording notes the finish before the recording is written. The race command makes these
// calls around its own scene load, while GameRaceRecording makes them from a scene listener during
// the game. runReplayCommand runs the same race functions with playback set, on a temporary
// profile.
void beforeRaceSceneLoad(engine::World& world, engine::ProfileStore& store, const RaceReplayHooks& hooks) {
    if (hooks.playback) {
        // The lines captured up to this point belong to the replay's own lobby part; their count
        // goes out through the lobbyLines pointer, for showRecordedLobbyLog to cut them off later.
        game::restoreRaceStart(world, *hooks.playback);
        *hooks.lobbyLines = engine::Log::instance().captured().size();
    }
    if (hooks.record) game::captureRaceStart(world, store, *hooks.record);
}

// Returns true when a replay drives the race; the race session then leaves out the autopilot,
// which would be a second driver.
bool afterRaceSceneLoad(engine::World& world, const RaceReplayHooks& hooks) {
    if (hooks.record) {
        world.createObject("replay recorder").addComponent<game::ReplayRecorder>().replay = hooks.record;
    }
    if (hooks.playback) {
        world.createObject("replay driver").addComponent<game::ReplayDriver>().replay = hooks.playback;
    }
    if (hooks.ghost) world.createObject("ghost").addComponent<game::GhostRider>().run = hooks.ghost;
    return hooks.playback != nullptr;
}

// Swaps the first lobbyLines lines of the result's log for those of the recorded lobby and keeps
// the rest. With 3 lobby lines among 10 played and 5 recorded, the log becomes 5 + 7 = 12 lines. A
// result without a log array stays as it is.
void showRecordedLobbyLog(nlohmann::json& result, const game::Replay& replay, std::size_t lobbyLines) {
    if (!result.contains("log") || !result["log"].is_array()) return;
    const std::vector<nlohmann::json> played = result["log"].get<std::vector<nlohmann::json>>();
    if (played.size() < lobbyLines) return;
    nlohmann::json lines = nlohmann::json::array();
    for (const std::string& line : replay.lobbyLog) lines.push_back(line);
    for (std::size_t i = lobbyLines; i < played.size(); ++i) lines.push_back(played[i]);
    result["log"] = std::move(lines);
}

// May be called again and again: each call overwrites the finish with the current outcome's, and
// without an outcome the earlier value stays.
void endRaceRecording(const RaceReplayHooks& hooks) {
    if (!hooks.record) return;
    if (const game::RaceOutcome* outcome = game::currentOutcome()) hooks.record->cleanFinish = game::cleanFinishOf(*outcome);
}

// The frames are stored as runs of equal length, so a run of 40 frames at 0.025 seconds plays as
// 40 single frames, one second of game time. Playing ends with the last frame, at a stop signal or
// when afterFrame returns false.
void playRecordedFrames(engine::World& world, const game::Replay& replay, bool paced,
                        const std::function<bool()>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    auto due = Clock::now();
    for (const game::FrameRun& run : replay.frames) {
        for (std::uint32_t i = 0; i < run.count; ++i) {
            if (engine::MainLoop::stopRequested()) return;
            if (paced) {
                // The due time adds up from the start rather than from the last wake-up, so after
                // a slow frame the next sleeps are shorter and playback catches up instead of
                // drifting.
                due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run.seconds));
                std::this_thread::sleep_until(due);
            }
            world.runFrame(run.seconds);
            if (afterFrame && !afterFrame()) return;
        }
    }
}

// The recording is made even without --record, because the run may still become the ghost.
RaceReplayHooks raceCommandHooks(const CommandLine& line, const std::string& profileFolder, bool ghostSetting) {
    RaceReplayHooks hooks;
    if (!line.mode || !game::isRecordedMode(*line.mode)) return hooks;  // nothing to record or replay
    hooks.record = std::make_shared<game::Replay>();
    // In a window the ghost rides unless the setting or the command line turns it off; headless it
    // rides only when --ghost asks for it.
    const bool wantGhost = line.window ? (ghostSetting && !line.noGhost) : line.ghost;
    if (wantGhost && line.mode) {
        const int motor = line.motor.value_or(game::storedSelectedMotor());
        hooks.ghost = game::loadGhost(profileFolder, *line.mode, motor);
    }
    return hooks;
}

// Called before the race, so that a path that cannot be written fails before anything is raced. An
// empty text means no objection; a missing --mode passes here and is refused by the race itself.
std::string checkRecordPath(const CommandLine& line) {
    if (!line.record) return {};
    if (line.mode && !game::isRecordedMode(*line.mode)) return "--record: " + *line.mode + " races are not recorded";
    // Tried with the temporary name the writer uses, so nothing of an older file is touched.
    const std::string probe = *line.record + ".tmp";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) return *line.record + ": cannot write";
    std::fclose(file);
    std::remove(probe.c_str());
    return {};
}

// The best run is weighed even when writing the --record file failed. One message is returned at
// most, and the --record failure goes first.
std::string keepRaceRecording(const CommandLine& line, const RaceReplayHooks& hooks, const std::string& profileFolder) {
    if (!hooks.record) return {};
    std::string failed;
    if (line.record) failed = game::writeReplayFile(*hooks.record, *line.record);
    std::string ghostFailed;
    game::keepBestRun(profileFolder, *hooks.record, &ghostFailed);
    return failed.empty() ? ghostFailed : failed;
}

// The listener captures this object and the world is held by reference, so the object must stay in
// place and the world must outlive it.
GameRaceRecording::GameRaceRecording(engine::World& world, std::string profileFolder, bool ghosts)
    : world_(world), folder_(std::move(profileFolder)), ghosts_(ghosts) {
    listener_ = world_.addSceneLoadedListener([this](int buildIndex) { sceneLoaded(buildIndex); });
}

// Only takes the listener off; writing a race still under way is the work of finish().
GameRaceRecording::~GameRaceRecording() { world_.removeSceneLoadedListener(listener_); }

void GameRaceRecording::sceneLoaded(int buildIndex) {
    // The race left (or loaded again) is written before anything of the next one.
    finish();
    const game::Launcher* launcher = game::Launcher::instance.get();
    // The launcher can name a race mode while another scene loads, so the scene must match too.
    // Otherwise no recording starts, and afterFrame() and finish() do nothing.
    if (launcher == nullptr || !game::isRecordedMode(launcher->RaceMode) ||
        game::raceModeInfo(launcher->RaceMode).scene != buildIndex) {
        return;
    }
    engine::ProfileStore& store = engine::profileStore();
    hooks_.record = std::make_shared<game::Replay>();
    hooks_.ghost = nullptr;
    if (ghosts_ && game::ghostChoice(game::Env::flag("ghost").value_or(true))) {
        hooks_.ghost = game::loadGhost(folder_, launcher->RaceMode, game::storedSelectedMotor());
    }
    savedSettled_ = false;
    bestRunWeighed_ = false;
    // Nothing has drawn from the generator or moved the clocks since the scene was built.
    beforeRaceSceneLoad(world_, store, hooks_);
    // The game prints no result to compare a replay's with, and the load has logged already.
    hooks_.record->lobbyLog.clear();
    afterRaceSceneLoad(world_, hooks_);
}

void GameRaceRecording::afterFrame() {
    if (!hooks_.record) return;
    // The finish is noted before the save below, so the file written when the result appears
    // already holds it.
    endRaceRecording(hooks_);
    const game::RaceOutcome* outcome = game::currentOutcome();
    if (!savedSettled_ && outcome != nullptr && outcome->resultShown) {
        savedSettled_ = true;
        save();
    }
}

// Saves once more to add the frames after the result, then drops the recording, so a second call
// does nothing.
void GameRaceRecording::finish() {
    if (!hooks_.record) return;
    save();
    hooks_.record = nullptr;
    hooks_.ghost = nullptr;
}

void GameRaceRecording::save() {
    const std::string path = (std::filesystem::path(folder_) / "last.replay").string();
    // A failed write is only logged; the game goes on.
    if (std::string failed = game::writeReplayFile(*hooks_.record, path); !failed.empty()) {
        engine::logWarning("replay not kept: ", failed);
    }
    // The finish time is known by the first save (the result, or leaving the race); a second
    // save adds only the frames after it, so the kept best run is read and weighed once.
    if (bestRunWeighed_) return;
    bestRunWeighed_ = true;
    std::string ghostFailed;
    // False with an empty reason is no failure, so nothing is logged for it.
    if (!game::keepBestRun(folder_, *hooks_.record, &ghostFailed) && !ghostFailed.empty()) {
        engine::logWarning("ghost not kept: ", ghostFailed);
    }
}

namespace {

// A profile folder of its own for one replay, removed with everything in it at the end.
class ThrowawayProfile {
public:
    ThrowawayProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gaspol-replay-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place; when it fails, folder_ stays empty,
        // which the caller checks.
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~ThrowawayProfile() {
        if (folder_.empty()) return;
        std::error_code ignored;
        // The error_code form reports failures without throwing, as a destructor should.
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other is still using
    // it.
    ThrowawayProfile(const ThrowawayProfile&) = delete;
    ThrowawayProfile& operator=(const ThrowawayProfile&) = delete;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace

int runReplayCommand(const CommandLine& line) {
    // The words include "replay" itself, so two words mean exactly one file.
    if (line.words.size() != 2) {
        std::cerr << "gaspol replay: give one replay file\n" << usageText() << "\n";
        return 2;
    }
    if (line.mode || line.motor || line.driver || line.balloon || line.record || line.nickname) {
        std::cerr << "gaspol replay: a replay brings its own race; --mode, --motor, --driver, --balloon, "
                     "--nickname and --record do not go with it\n";
        return 2;
    }
    const std::string& path = line.words[1];
    game::ReplayRead read = game::readReplayFile(path);
    if (!read.replay) {
        std::cerr << "gaspol replay: " << read.error << "\n";
        return 1;
    }
    const auto replay = std::make_shared<const game::Replay>(std::move(*read.replay));

    // Declared before the store, so the folder is removed only after the store is gone.
    ThrowawayProfile profile;
    if (profile.folder().empty()) {
        std::cerr << "gaspol replay: cannot make a temporary profile folder\n";
        return 1;
    }
    auto& log = engine::Log::instance();
    log.openFile((std::filesystem::path(profile.folder()) / "gaspol.log").string());
    RaceRun run;
    {
        // Credentials stay in memory, apart from the player's own credential store.
        engine::ProfileStore store(profile.folder(), std::make_unique<engine::MemoryCredentialStore>());
        engine::installProfileStore(&store);
        // Must come before the race, whose start looks for a stored player; a replay gives no
        // nickname to sign up with.
        game::restoreRaceProfile(store, replay->profile);
        // The copy keeps the viewing choices, such as the window size, quality and script; the
        // mode and motor come from the recording.
        CommandLine race = line;
        race.words = {"race"};
        race.mode = replay->mode;
        race.motor = replay->playerMotor;  // ridden as recorded, past the garage's ownership check
        RaceReplayHooks hooks;
        hooks.playback = replay;
        run = line.window ? runRaceInWindow(race, store, hooks) : runRace(race, store, hooks);
        if (!run.result.is_null()) showRecordedLobbyLog(run.result, *replay, *hooks.lobbyLines);
        // Uninstalled while the store still exists; it is destroyed at the end of this block.
        engine::installProfileStore(nullptr);
    }
    // Closed before `profile` removes the folder that holds the log file.
    log.closeFile();
    if (!run.result.is_null()) std::cout << run.result.dump() << "\n";
    if (run.code != 0 && !run.error.empty()) std::cerr << "gaspol replay: " << path << ": " << run.error << "\n";
    return run.code;
}

}  // namespace app
