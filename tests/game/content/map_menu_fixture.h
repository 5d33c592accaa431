// The real title scene with its MAP menu, played as a player plays it: a signed-up profile
// restored at load, the game's scenes (optionally all but one, to see how the menu shows a
// scene this build lacks), physics, the input and UI systems on a 1280 × 720 screen (a real
// window for the window test) and clicks by pointer at a button's centre.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/screen/player_screen.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/scenes.h"
#include "game/content/venue_pictures.h"
#include "game/match/room_manager.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/ui/menu_manager.h"
#include "tests/game/content/look_test_support.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {

class MapMenuFixture : public ProfileFixture {
protected:
    static constexpr double kFrame = 1.0 / 40.0;

    void SetUp() override {
        ProfileFixture::SetUp();
        forgetVenuePictures();  // each test is a fresh run
        world.addSystem(&physics);
    }
    void TearDown() override {
        screen.reset();
        RoomManager::Instance.reset();
        world.removeSystem(&physics);
        forgetVenuePictures();
        ProfileFixture::TearDown();
    }

    // The game's scenes and templates; or, to see a scene this build lacks, the game's scenes
    // less `without` (and no templates: no race is loaded then). Then the input and UI (and the
    // window).
    void start(std::optional<int> without = {}, const std::optional<engine::WindowSettings>& window = {}) {
        if (without) {
            engine::World full;  // the game's list as registerScenes makes it
            registerScenes(full);
            world.makeCurrent();
            for (int scene = 0; scene < kScenesLooked; ++scene) {
                const engine::SceneBuilder* builder = full.sceneBuilder(scene);
                if (builder != nullptr && scene != *without) world.registerScene(scene, "scene", *builder);
            }
        } else {
            registerScenes(world);
        }
        world.makeCurrent();
        screen = std::make_unique<app::PlayerScreen>(world, window);
    }
    static constexpr int kScenesLooked = 16;  // build numbers run 0..5

    // A signed-up player with this balance: the title scene restores it and opens the lobby.
    void openLobby(int coins) {
        store->writeText(keys::kEmail, "budi@example.invalid");
        store->writeInt(keys::kUserId, kOfflineUserId);
        store->writeText(keys::kName, "Budi");
        store->writeInt(keys::kScore, coins);
        world.loadScene(kTitleScene);
        frames(0.75);  // the account controller polls for the menus every 0.5 s
        ASSERT_TRUE(shown("title")) << "the lobby did not open";
    }
    void openMap() {
        click("SelectMap");
        ASSERT_TRUE(shown("selectmap"));
    }

    void frames(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) world.runFrame(kFrame);
    }
    void frame() { world.runFrame(kFrame); }

    bool shown(const std::string& name) { return !world.find(name).empty(); }

    // A pointer down and up at the button's centre, as a player taps it; the button (or a part
    // of it) must be what the pointer hits there, so nothing covers it.
    void click(const std::string& name) {
        engine::GameObject* object = world.find(name).get();
        ASSERT_NE(object, nullptr) << name << " is not shown";
        const auto* rect = object->getComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        screen->ui().layout();
        const glm::vec2 point = rect->rect().centre();
        engine::GameObject* hit = screen->ui().hitObject(point);
        bool inside = false;
        for (const engine::Transform* at = hit ? &hit->transform() : nullptr; at != nullptr; at = at->parent()) {
            inside = inside || &at->gameObject() == object;
        }
        ASSERT_TRUE(inside) << name << " is covered by " << (hit ? hit->name() : std::string("nothing"));
        screen->input().input().pointerDown(engine::kMousePointer, point);
        screen->input().input().pointerUp(engine::kMousePointer, point);
        frame();
    }

    // The component on the named object (shown or not); a missing one throws, failing the test.
    template <typename T> T& the(const std::string& name) {
        T* found = named(world, name).getComponent<T>();
        if (found == nullptr) throw std::logic_error("no such component on " + name);
        return *found;
    }
    std::string textOf(const std::string& name) { return the<engine::Text>(name).text; }

    engine::PhysicsWorld physics{world};
    std::unique_ptr<app::PlayerScreen> screen;
};

}  // namespace game::test
