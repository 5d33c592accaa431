// Frame time of the renderer: a scene of 300 meshes, 2000 particles and 50 UI quads at
// 1280×720, drawn through OpenGL into a real window. Run it under Xvfb with Mesa's software
// renderer to get the figure bench/README.md keeps:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
// Each iteration is one whole frame (components, particles, drawing, the UI, glFinish, swap);
// the counters give the median and the 95th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "bench/render/frame_times.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/window.h"

namespace {

constexpr int kParticleSystems = 4;

struct BenchScene {
    engine::World world;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::UiDrawList ui;
    engine::UiImage disc;
    std::vector<engine::ParticleSystem*> particles;

    BenchScene(int quality, int meshCount, int particleCount, int uiQuads) {
        const int particlesEach = particleCount / kParticleSystems;
        engine::WindowSettings settings;
        settings.title = "gaspol render bench";
        settings.resizable = false;
        window = std::make_unique<engine::Window>(settings);
        window->attach(world);
        renderer = std::make_unique<engine::Renderer>(world, window.get(), quality);
        renderer->environment().fog = true;
        engine::World::BuildScope building(world);

        auto& eye = world.createObject("Camera");
        eye.transform().setPosition({0, 8, -12});
        eye.transform().lookAt({0, 0, 20});
        eye.addComponent<engine::Camera>();
        world.createObject("Sun").addComponent<engine::Light>(engine::Light::Type::Directional);
        for (int i = 0; i < 8; ++i) {
            auto& lamp = world.createObject("Lamp").addComponent<engine::Light>(engine::Light::Type::Point);
            lamp.transform().setPosition({static_cast<float>(i % 4) * 8.0f - 12.0f, 3.0f, static_cast<float>(i / 4) * 20.0f + 5.0f});
            lamp.glowSize = 1.0f;
        }
        const std::vector<engine::MeshPtr> meshes = {engine::shapes::box(), engine::shapes::cylinder(), engine::shapes::sphere(),
                                                     engine::shapes::capsule(), engine::shapes::wedge()};
        for (int i = 0; i < meshCount; ++i) {
            auto look = std::make_shared<engine::Material>(glm::vec4(0.3f + 0.002f * static_cast<float>(i), 0.5f, 0.7f, 1.0f));
            auto& prop = world.createObject("Prop").addComponent<engine::MeshRenderer>(meshes[static_cast<std::size_t>(i) % meshes.size()], look);
            prop.transform().setPosition({static_cast<float>(i % 20) * 2.0f - 19.0f, 0.5f, static_cast<float>(i / 20) * 3.0f});
        }
        engine::ParticleSettings smoke;
        smoke.emissionRate = 10.0f;
        smoke.lifetime = 100.0f;  // they stay: the count holds at the store's size
        smoke.maxParticles = particlesEach;
        smoke.coneAngle = 40.0f;
        smoke.startSpeed = 0.2f;
        smoke.startSize = 0.6f;
        smoke.startColour = {0.8f, 0.8f, 0.85f, 0.4f};
        for (int i = 0; i < kParticleSystems; ++i) {
            auto& system = world.createObject("Smoke").addComponent<engine::ParticleSystem>(smoke);
            system.transform().setPosition({static_cast<float>(i) * 8.0f - 12.0f, 1.0f, 15.0f});
            system.transform().setEulerAngles({-90, 0, 0});
            particles.push_back(&system);
        }
        disc.width = disc.height = 16;
        disc.channels = 1;
        disc.pixels.assign(256, 200);
        disc.revision = 1;
        for (int i = 0; i < uiQuads; ++i) {
            engine::UiQuad quad;
            quad.min = {static_cast<float>(i % 10) * 120.0f + 20.0f, static_cast<float>(i / 10) * 40.0f + 500.0f};
            quad.max = quad.min + glm::vec2(100.0f, 30.0f);
            quad.colour = {1.0f, 0.5f, 0.1f, 0.8f};
            quad.image = i % 2 == 0 ? &disc : nullptr;
            ui.quads.push_back(quad);
        }
        renderer->setUiDrawList(&ui);
    }

    // Fills the particle stores at once (after the build, when the systems are placed).
    void fillParticles() {
        for (engine::ParticleSystem* system : particles) system->emit(system->settings.maxParticles);
    }
};

void frame(BenchScene& scene) {
    scene.world.runFrame(1.0 / 60.0);
    glFinish();
}

void BM_RenderFrame(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                     static_cast<int>(state.range(3)));
    scene.fillParticles();
    for (int i = 0; i < 30; ++i) frame(scene);  // warm-up: GPU copies made, caches loaded
    bench::FrameTimes times;
    for (auto _ : state) times.time(state, [&] { frame(scene); });
    times.report(state, *scene.renderer);
}
// Arguments: quality level, meshes, particles, UI quads. The first row is the figure we hold
// under 16 ms (quality 3 is the desktop default: full size, no multisampling, budget 2000);
// the others show where the time goes and what 4× MSAA (quality 5) costs.
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"quality", "meshes", "particles", "ui"})
    ->Args({3, 300, 2000, 50})
    ->Args({3, 300, 0, 50})
    ->Args({3, 0, 2000, 0})
    ->Args({3, 0, 0, 0})
    ->Args({5, 300, 2000, 50})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
