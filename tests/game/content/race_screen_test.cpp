// The race screen as the race scenes build it: the alerts start hidden, each alert the race
// shows covers the driving panel but leaves the back button usable, the result alert carries
// the stake, and the flash message reaches its text.
#include <stdexcept>

#include "engine/physics/physics_world.h"
#include "engine/ui/text.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/race/lampu_controller.h"
#include "game/ui/flash_message.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game::test {
namespace {

class RaceScreen : public RaceSceneFixture {
protected:
    // The object of that name, active or not (World::find sees active ones only); a missing
    // one throws, failing the test.
    engine::GameObject& named(const std::string& name) {
        for (engine::GameObject* root : world.rootObjects()) {
            if (engine::GameObject* found = below(*root, name)) return *found;
        }
        throw std::logic_error("no object named " + name);
    }
    static engine::GameObject* below(engine::GameObject& object, const std::string& name) {
        if (object.name() == name && !object.destroyRequested()) return &object;
        for (engine::Transform* child : object.transform().children()) {
            if (engine::GameObject* found = below(child->gameObject(), name)) return found;
        }
        return nullptr;
    }
};

TEST_F(RaceScreen, AlertsCoverTheDrivingPanelButNotTheWayOut) {
    using Show = void (LampuController::*)();
    const std::pair<const char*, Show> alerts[] = {
        {"alertCuriStart", &LampuController::CuriStartDetected},
        {"alertMenang", &LampuController::AlertMenang},
        {"alertKalah", &LampuController::AlertKalah},
        {"AlertEngineBlow", &LampuController::ShowAlertEngineBlow},
    };
    for (const auto& [name, show] : alerts) {
        SCOPED_TRACE(name);
        Launcher::instance->RaceMode = "liar";
        world.loadScene(kDragArenaScene);
        world.runFrame(0.025);
        for (const auto& [other, unused] : alerts) EXPECT_FALSE(named(other).activeSelf()) << other << " starts hidden";
        EXPECT_TRUE(named("controlPlayer").activeInHierarchy());
        LampuController* lights = LampuController::instance.get();
        ASSERT_NE(lights, nullptr);
        (lights->*show)();
        world.runFrame(0.025);
        EXPECT_TRUE(named(name).activeInHierarchy());
        EXPECT_FALSE(named("controlPlayer").activeInHierarchy());
        EXPECT_NE(world.find("BackToLobby").get(), nullptr) << "the back button stays";
        RoomManager::Instance.reset();
    }
}

TEST_F(RaceScreen, TheResultAlertShowsTheStake) {
    for (const auto& [stake, shown] : {std::pair{0, "500"}, std::pair{5000, "5000"}}) {
        Launcher::instance->RaceMode = "liar";
        Launcher::instance->taruhan = stake;
        world.loadScene(kDragArenaScene);
        world.runFrame(0.025);
        engine::Text* text = named("coinTaruhan").getComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, shown);
        RoomManager::Instance.reset();
    }
}

TEST_F(RaceScreen, TheFlashMessageShowsAndClears) {
    Launcher::instance->RaceMode = "practice";
    world.loadScene(kPracticeScene);
    world.runFrame(0.025);
    ASSERT_NE(FlashMessage::instance.get(), nullptr);
    FlashMessage::instance->ShowFlashMessageonGame("GOOD GEAR !!!", 2.0f);
    engine::Text* text = named("FlashMessage").getComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "GOOD GEAR !!!");
    for (int frame = 0; frame < 81; ++frame) world.runFrame(0.025);
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace game::test
