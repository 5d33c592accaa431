// The game in a real 1280×720 window for the frame benchmarks: a throwaway profile, the world
// with physics and the UI, the renderer with the night sky, the game's scenes and persistent
// objects, and a player signed up offline. `frame()` is one whole 1/40 s frame, drawing
// finished (glFinish). GASPOL_BENCH_QUALITY picks the quality level and holds it through the
// scenes' own quality choice, as `--quality` does; unset, the game chooses as it does for a
// fresh profile (level 5).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "engine/ui/ui_system.h"
#include "game/content/arena_look.h"
#include "game/content/scenes.h"
#include "game/profile/offline_profile.h"
#include "game/settings/quality_choice.h"

namespace bench {

inline std::optional<int> benchQuality() {
    const char* level = std::getenv("GASPOL_BENCH_QUALITY");
    if (level == nullptr || *level == '\0') return std::nullopt;
    return std::atoi(level);
}

struct GameWindow {
    std::filesystem::path folder;
    std::unique_ptr<engine::ProfileStore> store;
    engine::World world;
    engine::PhysicsWorld physics{world};
    std::unique_ptr<engine::Window> window;
    engine::UiSystem ui{world, nullptr};
    std::unique_ptr<engine::Renderer> renderer;

    // `name` names the profile folder and the window.
    explicit GameWindow(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / ("gaspol-bench-" + name)) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<engine::ProfileStore>(
            folder.string(), std::make_unique<engine::FileCredentialStore>((folder / "credentials.json").string()));
        engine::installProfileStore(store.get());
        engine::WindowSettings settings;
        settings.title = "gaspol " + name + " bench";
        settings.resizable = false;
        window = std::make_unique<engine::Window>(settings);
        window->attach(world);
        world.addSystem(&physics);
        world.addSystem(&ui);
        ui.setWindowSize(glm::vec2(window->size()));
        game::setQualityOverride(benchQuality());
        renderer = std::make_unique<engine::Renderer>(world, window.get(), game::startingQualityLevel());
        renderer->addUiDrawList(&ui.drawList());
        game::applyNightSky(renderer->environment());
        game::registerScenes(world);
        game::createPersistentObjects(world);
        game::offlineSignUp("Budi");
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow() {
        renderer.reset();
        world.removeSystem(&ui);
        world.removeSystem(&physics);
        game::setQualityOverride(std::nullopt);
        engine::installProfileStore(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }

    void frame() {
        world.runFrame(0.025);
        glFinish();
    }
};

}  // namespace bench
