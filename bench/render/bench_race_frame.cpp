// Frame time of a liar race in a window: the drag arena with its look, both motorcycles, the
// race screen (light tree, dial, time slip), the ghost of an earlier run, physics, the
// autopilot riding the player's bike, drawn at 1280×720. Run it
// under Xvfb with Mesa's software renderer for the figure bench/render/README.md keeps:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_race_frame
// Each iteration is one whole 1/40 s frame (components, physics, particles, UI, drawing,
// glFinish, swap), from the third light on; the race is restarted when it settles. The first
// race, untimed, is recorded: its run rides as the ghost of every timed race.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/render/frame_times.h"
#include "bench/render/game_window.h"
#include "engine/core/world.h"
#include "game/content/race_arenas.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/race/race_autopilot.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/replay_recorder.h"

namespace {

struct RaceInAWindow {
    bench::GameWindow gameWindow{"race-frame"};
    engine::World& world = gameWindow.world;
    engine::ProfileStore* store = gameWindow.store.get();

    ~RaceInAWindow() { game::RoomManager::Instance.reset(); }

    // A new race, run to the third light, with the ghost of the recorded run once there is one.
    void startRace() {
        store->writeInt("score", 1500);
        game::RoomManager::Instance.reset();
        game::Launcher::instance->RaceMode = "liar";
        world.loadScene(game::kDragArenaScene);
        world.createObject("autopilot").addComponent<game::RaceAutopilot>().takeBalloon = true;
        if (ghostRun) world.createObject("ghost").addComponent<game::GhostRider>().run = ghostRun;
        for (int i = 0; i < 40 * 7 + 2; ++i) frame();
    }
    // One whole race recorded, for the ghost.
    void recordGhostRun() {
        store->writeInt("score", 1500);
        game::RoomManager::Instance.reset();
        game::Launcher::instance->RaceMode = "liar";
        world.loadScene(game::kDragArenaScene);
        world.createObject("autopilot").addComponent<game::RaceAutopilot>().takeBalloon = true;
        auto run = std::make_shared<game::Replay>();
        world.createObject("recorder").addComponent<game::ReplayRecorder>().replay = run;
        for (int i = 0; i < 40 * 25; ++i) frame();
        ghostRun = run;
    }
    std::shared_ptr<const game::Replay> ghostRun;
    void frame() { gameWindow.frame(); }
};

void BM_LiarRaceFrame(benchmark::State& state) {
    RaceInAWindow race;
    race.recordGhostRun();
    race.startRace();
    bench::FrameTimes times;
    int framesThisRace = 0;
    for (auto _ : state) {
        if (++framesThisRace > 40 * 16) {  // past the finish: a fresh race
            state.PauseTiming();
            race.startRace();
            framesThisRace = 0;
            state.ResumeTiming();
        }
        times.time(state, [&] { race.frame(); });
    }
    times.report(state, *race.gameWindow.renderer);
}
BENCHMARK(BM_LiarRaceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(8.0);

}  // namespace

BENCHMARK_MAIN();
