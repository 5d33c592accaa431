// Race replays on the command line: `gaspol race --record FILE`, `gaspol replay FILE`, the
// ghost of the best run, and the hooks the race session calls to record or play a race.
//
// `gaspol replay FILE` runs the recorded race again through the same race session as
// `gaspol race`, on a throwaway profile filled with the recorded values (the player's own
// profile, coins and history are never opened), with the recorded frame lengths and inputs,
// and prints the same JSON as the race did (apart from "wall_seconds"). With --window it is
// drawn as it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "game/replay/replay.h"

namespace engine {
class ProfileStore;
class World;
}  // namespace engine

namespace app {

// What a race session does besides the race itself. All empty: a plain race.
struct RaceReplayHooks {
    std::shared_ptr<game::Replay> record;           // filled as the race runs
    std::shared_ptr<const game::Replay> playback;   // drives the player instead of the autopilot
    std::shared_ptr<const game::Replay> ghost;      // rides beside the player
    // Playback: the log lines of the lobby's part, counted at the scene load.
    std::shared_ptr<std::size_t> lobbyLines = std::make_shared<std::size_t>(0);
};

// The playback's result with the recorded lobby log lines in place of its own.
void showRecordedLobbyLog(nlohmann::json& result, const game::Replay& replay, std::size_t lobbyLines);

// Right before the race scene loads: the recording notes the start (mode, motorcycles, stake,
// profile values, the generator's state); the playback puts the recorded start back.
void beforeRaceSceneLoad(engine::World& world, engine::ProfileStore& store, const RaceReplayHooks& hooks);
// Right after it loads, where the autopilot would be made: the recorder, the playback driver
// and the ghost. True when the playback drives (no autopilot then).
bool afterRaceSceneLoad(engine::World& world, const RaceReplayHooks& hooks);
// When the race is over: notes the player's clean finish in the recording.
void endRaceRecording(const RaceReplayHooks& hooks);
// Runs the recorded frames; `afterFrame` (optional) may stop early by returning false. With
// `paced` the frames keep to the wall clock, as they did when recorded in a window.
void playRecordedFrames(engine::World& world, const game::Replay& replay, bool paced,
                        const std::function<bool()>& afterFrame = {});

// The hooks of `gaspol race`: always a recording (for --record and the best run's ghost),
// and the ghost when asked (--ghost headless; in a window unless --no-ghost).
RaceReplayHooks raceCommandHooks(const CommandLine& line, const std::string& profileFolder, bool ghostSetting);
// Checks that --record can be written before the race runs; an empty text when it can.
std::string checkRecordPath(const CommandLine& line);
// After a race: writes --record and keeps the best run. An empty text, or what failed.
std::string keepRaceRecording(const CommandLine& line, const RaceReplayHooks& hooks, const std::string& profileFolder);

// The game's races, recorded: at each race scene's load it starts a recording (and puts the
// best run's ghost on the strip unless `ghosts` is false (--no-ghost) or the player's choice,
// read at each race, is off); when the race is settled, and again
// when it is left (another scene, the end of the program), it writes "last.replay" in the
// profile folder and keeps the run as the ghost when it is the best.
class GameRaceRecording {
public:
    GameRaceRecording(engine::World& world, std::string profileFolder, bool ghosts);
    ~GameRaceRecording();
    GameRaceRecording(const GameRaceRecording&) = delete;
    GameRaceRecording& operator=(const GameRaceRecording&) = delete;

    // After every frame: notes the outcome, and writes once the race is settled.
    void afterFrame();
    // Writes the race in progress, if any (the program ends).
    void finish();

private:
    void sceneLoaded(int buildIndex);
    void save();

    engine::World& world_;
    std::string folder_;
    bool ghosts_;
    RaceReplayHooks hooks_;
    bool savedSettled_ = false;
    bool bestRunWeighed_ = false;  // the race was held against the kept best run
    std::uint64_t listener_ = 0;
};

// `gaspol replay FILE [--window]`; the exit code (1 for a file refused, 2 for bad arguments).
int runReplayCommand(const CommandLine& line);

}  // namespace app
