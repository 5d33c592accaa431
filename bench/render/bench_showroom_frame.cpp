// The showroom in a window: the night garage, the motorcycle on show turning on its turntable,
// the showroom's panels, drawn at 1280×720. Two figures for bench/render/README.md:
//   BM_ShowroomFrame  one whole 1/40 s frame (components, UI, drawing, glFinish, swap) while
//                     the model turns;
//   BM_ShowroomLoad   loading scene 2 from the lobby: the scene built and its first frame drawn.
// Run under Xvfb with Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_showroom_frame
#include <benchmark/benchmark.h>


#include "bench/render/frame_times.h"
#include "bench/render/game_window.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/content/scenes.h"
#include "game/profile/race_mode.h"

namespace {

struct ShowroomInAWindow {
    bench::GameWindow gameWindow{"showroom"};
    engine::World& world = gameWindow.world;

    ShowroomInAWindow() { gameWindow.store->writeInt("score", 50000); }

    void frame() { gameWindow.frame(); }
    // Loading is deferred to the end of the frame that asks for it: ask outside a frame, then
    // run the frame that builds and draws it.
    void openShowroom() {
        world.loadScene(game::kShowroomSceneNumber);
        frame();
    }
    void click(const char* name) {
        engine::GameObject* object = world.find(name).get();
        if (object == nullptr) return;
        if (auto* button = object->getComponent<engine::Button>()) button->onClick.invoke();
    }
};

void BM_ShowroomFrame(benchmark::State& state) {
    ShowroomInAWindow garage;
    garage.openShowroom();
    garage.click("PutarKanan");
    for (int i = 0; i < 40; ++i) garage.frame();
    bench::FrameTimes times;
    for (auto _ : state) times.time(state, [&] { garage.frame(); });
    times.report(state, *garage.gameWindow.renderer);
}
BENCHMARK(BM_ShowroomFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_ShowroomLoad(benchmark::State& state) {
    ShowroomInAWindow garage;
    garage.world.loadScene(game::kTitleScene);
    garage.frame();
    bench::FrameTimes times;
    for (auto _ : state) {
        times.time(state, [&] { garage.openShowroom(); });
        state.PauseTiming();
        garage.world.loadScene(game::kTitleScene);
        garage.frame();
        state.ResumeTiming();
    }
    times.report(state, *garage.gameWindow.renderer);
}
BENCHMARK(BM_ShowroomLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
