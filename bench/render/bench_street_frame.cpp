// Frame time of a street race in a window: the night city road with its look (street lights,
// buildings, railings), the traffic and the disturbances, three bots on the road AI, the player
// on the road autopilot, the race screen with the stopwatch, physics, drawn at 1280×720. Run it
// under Xvfb with Mesa's software renderer for the figure bench/render/README.md keeps:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_street_frame
// Each iteration is one whole 1/40 s frame (components, physics, UI, drawing, glFinish, swap),
// from the third light on; the race is restarted after 90 s of riding, before the finish.
#include <benchmark/benchmark.h>

#include "bench/render/frame_times.h"
#include "bench/render/game_window.h"
#include "engine/core/world.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "game/street/road_autopilot.h"

namespace {

constexpr int kFramesPerSecond = 40;

struct StreetRaceInAWindow {
    bench::GameWindow gameWindow{"street-frame"};
    engine::World& world = gameWindow.world;

    ~StreetRaceInAWindow() { game::RoomManager::Instance.reset(); }

    // A new street race, run to the third light.
    void startRace() {
        gameWindow.store->writeInt("score", 1500);
        game::RoomManager::Instance.reset();
        game::Launcher::instance->RaceMode = "streetrace";
        world.loadScene(game::kStreetSceneNumber);
        world.createObject("autopilot").addComponent<game::RoadAutopilot>();
        for (int i = 0; i < kFramesPerSecond * 7 + 2; ++i) frame();
    }
    void frame() { gameWindow.frame(); }
};

void BM_StreetRaceFrame(benchmark::State& state) {
    StreetRaceInAWindow race;
    race.startRace();
    bench::FrameTimes times;
    int framesThisRace = 0;
    for (auto _ : state) {
        if (++framesThisRace > kFramesPerSecond * 90) {
            state.PauseTiming();
            race.startRace();
            framesThisRace = 0;
            state.ResumeTiming();
        }
        times.time(state, [&] { race.frame(); });
    }
    times.report(state, *race.gameWindow.renderer);
}
BENCHMARK(BM_StreetRaceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(20.0);

}  // namespace

BENCHMARK_MAIN();
