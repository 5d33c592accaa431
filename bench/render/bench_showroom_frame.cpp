// The showroom in a window: the night garage, the motorcycle on show turning on its turntable,
// the showroom's panels, drawn at 1280×720. Two figures for bench/render/README.md:
//   BM_ShowroomFrame  one whole 1/40 s frame (components, UI, drawing, glFinish, swap) while
//                     the model turns;
//   BM_ShowroomLoad   loading scene 2 from the lobby: the scene built and its first frame drawn.
// Run under Xvfb with Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_showroom_frame
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <epoxy/gl.h>

#include "bench/render/frame_times.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/content/arena_look.h"
#include "game/content/scenes.h"
#include "game/profile/offline_profile.h"
#include "game/profile/race_mode.h"

namespace {

struct ShowroomInAWindow {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "gaspol-bench-showroom";
    std::unique_ptr<engine::ProfileStore> store;
    engine::World world;
    engine::PhysicsWorld physics{world};
    std::unique_ptr<engine::Window> window;
    engine::UiSystem ui{world, nullptr};
    std::unique_ptr<engine::Renderer> renderer;

    ShowroomInAWindow() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<engine::ProfileStore>(
            folder.string(), std::make_unique<engine::FileCredentialStore>((folder / "credentials.json").string()));
        engine::installProfileStore(store.get());
        engine::WindowSettings settings;
        settings.title = "gaspol showroom bench";
        settings.resizable = false;
        window = std::make_unique<engine::Window>(settings);
        window->attach(world);
        world.addSystem(&physics);
        world.addSystem(&ui);
        ui.setWindowSize(glm::vec2(window->size()));
        renderer = std::make_unique<engine::Renderer>(world, window.get(), 3);
        renderer->addUiDrawList(&ui.drawList());
        game::applyNightSky(renderer->environment());
        game::registerScenes(world);
        game::createPersistentObjects(world);
        game::offlineSignUp("Budi");
        store->writeInt("score", 50000);
    }
    ~ShowroomInAWindow() {
        renderer.reset();
        world.removeSystem(&ui);
        world.removeSystem(&physics);
        engine::installProfileStore(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }

    void frame() {
        world.runFrame(0.025);
        glFinish();
    }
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
    times.report(state, *garage.renderer);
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
    times.report(state, *garage.renderer);
}
BENCHMARK(BM_ShowroomLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
