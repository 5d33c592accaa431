// Scenes by build number, objects kept across loads, scene-loaded listeners, and templates.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::ObjectHandle;
using engine::World;

// Loads registered scenes into a `World` and checks what is destroyed, what stays, what is built
// and in which order the callbacks run. Scenes and templates are builder functions registered
// under a number or a path, and run when a load or an instantiation asks for them. Their
// components write to the fixture, where tests read the order of events or the recorded positions.
// A load asked for outside a frame is complete when the call returns, while one asked for during a
// frame waits for that frame's end.
constexpr int kGarage = 0;
constexpr int kStrip = 1;

// Scene 0 ("Garage"): "Mechanic", and "Music" with a child "Speaker"; scene 1 ("Strip"): "Tree",
// whose recorder is labelled "tree".
class SceneTest : public WorldTest {
protected:
    SceneTest() {
        // Captures the fixture and runs again on each load of this scene, so a reload makes new
        // objects.
        world.registerScene(kGarage, "Garage", [this](World& w) {
            w.createObject("Mechanic").addComponent<Recorder>(events, "mechanic");
            GameObject& music = w.createObject("Music");
            w.createObject("Speaker", &music);
        });
        world.registerScene(kStrip, "Strip", [this](World& w) {
            w.createObject("Tree").addComponent<Recorder>(events, "tree");
        });
        world.loadScene(kGarage);
        // Drops the events of the setup load, so a test sees only what it causes itself.
        events.clear();
    }
};

TEST_F(SceneTest, LoadDestroysWhatIsNotKeptAndBuildsTheNewScene) {
    EXPECT_EQ(world.activeScene(), kGarage);
    // Handles, not references: the load destroys some of these objects, and a handle then turns
    // empty and can still be asked.
    const ObjectHandle mechanic = world.find("Mechanic");
    const ObjectHandle music = world.find("Music");
    const ObjectHandle speaker = world.find("Speaker");
    ASSERT_TRUE(mechanic && music && speaker);
    world.keepAcrossScenes(*music);
    // A kept child is moved to the root; its old parent is not kept.
    GameObject& helmet = world.createObject("Helmet", mechanic.get());
    world.keepAcrossScenes(helmet);
    EXPECT_EQ(helmet.transform().parent(), nullptr);

    world.loadScene(kStrip);
    EXPECT_EQ(world.activeScene(), kStrip);
    EXPECT_EQ(world.activeSceneName(), "Strip");
    EXPECT_TRUE(mechanic.empty());
    EXPECT_TRUE(music && speaker) << "a kept object keeps its children";
    EXPECT_TRUE(ObjectHandle(helmet));
    EXPECT_TRUE(world.find("Tree"));
    // Music, Speaker, Helmet and Tree.
    EXPECT_EQ(world.objectCount(), 4u);
    // The old scene is taken down completely before the first object of the new one is created.
    EXPECT_EQ(events, (Events{"mechanic.onDisable", "mechanic.onDestroy", "tree.onCreate", "tree.onEnable"}));

    // A load does not look for kept objects of the same name, so there are two "Music" objects
    // now. The three kept ones and the three new ones make six, and the tree is gone.
    world.loadScene(kGarage);
    EXPECT_EQ(world.objectCount(), 6u) << "Music, Speaker, Helmet and a fresh garage";
}

TEST_F(SceneTest, ListenersHearTheLoadAfterOnCreateAndBeforeOnStart) {
    GameObject& keeper = world.createObject("Keeper");
    world.keepAcrossScenes(keeper);
    Host& keptOwner = keeper.addComponent<Host>();
    // Lives on an object of the scene that is about to be left, so this owner dies during the load
    // itself.
    Host& sceneOwner = world.find("Mechanic")->addComponent<Host>();
    GameObject& leaver = world.createObject("Leaver");
    Host& goneOwner = leaver.addComponent<Host>();

    world.addSceneLoadedListener([&](int index) { events.push_back("free " + std::to_string(index)); });
    world.addSceneLoadedListener([&](int) { events.push_back("kept owner"); }, Handle<engine::Component>(keptOwner));
    world.addSceneLoadedListener([&](int) { events.push_back("owner gone in the load"); },
                                 Handle<engine::Component>(sceneOwner));
    world.addSceneLoadedListener([&](int) { events.push_back("owner gone before"); },
                                 Handle<engine::Component>(goneOwner));
    // A listener without an owner stays until it is removed with the value returned here.
    const auto removed = world.addSceneLoadedListener([&](int) { events.push_back("removed"); });
    world.removeSceneLoadedListener(removed);
    world.destroy(ObjectHandle(leaver));
    // Clears after the destruction above, so the expected list starts with the load.
    events.clear();

    world.loadScene(kStrip);
    // The load has already called the listeners; `onStart` needs this frame to run.
    world.runFrame(kFrame);
    const Events expected{"mechanic.onDisable", "mechanic.onDestroy", "tree.onCreate", "tree.onEnable",
                          "free 1", "kept owner", "tree.onStart"};
    // Guards the range below, which would otherwise reach past the end of a shorter list.
    ASSERT_GE(events.size(), expected.size());
    // Compares only the beginning, since the frame may add further events after `onStart`.
    EXPECT_EQ(Events(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

TEST_F(SceneTest, LoadAskedForInAFrameHappensAtItsEnd) {
    // Sits on an object that the load will destroy. Its late callback must still run in the old
    // scene before that happens.
    auto& loader = world.find("Mechanic")->addComponent<Scripted>();
    loader.update = [&](Scripted& self) {
        self.world().loadScene(kStrip);
        events.push_back("asked in scene " + std::to_string(self.world().activeScene()));
    };
    loader.late = [&](Scripted& self) {
        events.push_back("late in scene " + std::to_string(self.world().activeScene()));
    };
    world.runFrame(kFrame);
    EXPECT_EQ(world.activeScene(), kStrip);
    EXPECT_TRUE(world.find("Mechanic").empty());
    const auto at = [&](const char* event) { return indexOf(events, event); };
    EXPECT_LT(at("asked in scene 0"), at("late in scene 0"));
    EXPECT_LT(at("late in scene 0"), at("mechanic.onDestroy"));
    EXPECT_LT(at("mechanic.onDestroy"), at("tree.onCreate"));
    // The positions rise strictly through the checks above, so the last one lying inside the list
    // means that the others do too.
    EXPECT_LT(at("tree.onCreate"), events.size());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
    LogCapture log;
    world.loadScene(7);
    EXPECT_EQ(world.activeScene(), kGarage);
    EXPECT_TRUE(world.find("Mechanic"));
    EXPECT_TRUE(log.contains("scene 7 is not registered"));
}

TEST_F(SceneTest, TimeSinceLevelLoadRestartsWithEachLoad) {
    runFrames(10);
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.25, 1e-9);
    world.loadScene(kStrip);
    EXPECT_EQ(world.time().timeSinceLevelLoad(), 0.0);
    runFrames(4);
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.1, 1e-9);
    // Ten frames before the load and four after it, at 0.025 s each, make 0.35 s. Only the level
    // time went back to 0.
    EXPECT_NEAR(world.time().time, 0.35, 1e-9) << "game time goes on";
}

// A template "bikes/red": root "RedBike" with a child "Wheel"; the root's component notes where
// it stood when created.
class TemplateTest : public WorldTest {
protected:
    TemplateTest() {
        // The returned reference tells `instantiate` which object is the root to place.
        world.registerTemplate("bikes/red", [this](World& w) -> GameObject& {
            GameObject& root = w.createObject("RedBike");
            w.createObject("Wheel", &root).transform().setLocalPosition({0, 0, 1});
            auto& spot = root.addComponent<Scripted>();
            // Records the position from inside `onCreate`, which shows whether the placement was
            // applied before or after the callback.
            spot.create = [this](Scripted& self) { createdAt.push_back(self.transform().position()); };
            return root;
        });
    }
    std::vector<glm::vec3> createdAt;
};

TEST_F(TemplateTest, InstantiatesAtThePlacementGiven) {
    // A quarter turn about y takes forward from +z to +x.
    const glm::quat facingRight = engine::Transform::fromEuler({0, 90, 0});
    const ObjectHandle first = world.instantiate("bikes/red", {1, 2, 3}, facingRight);
    const ObjectHandle second = world.instantiate("bikes/red");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first->name(), "RedBike");
    EXPECT_LT(glm::length(first->transform().position() - glm::vec3(1, 2, 3)), 1e-5f);
    EXPECT_LT(glm::length(first->transform().forward() - glm::vec3(1, 0, 0)), 1e-5f);
    // The child moved with the root: one metre ahead of it, which is now +x.
    EXPECT_LT(glm::length(first->transform().find("Wheel")->position() - glm::vec3(2, 2, 3)), 1e-5f);
    // One entry per instance: the second call, which gives no placement, runs `onCreate` as well.
    ASSERT_EQ(createdAt.size(), 2u);
    EXPECT_LT(glm::length(createdAt[0] - glm::vec3(1, 2, 3)), 1e-5f) << "onCreate sees the final placement";
    // Two instances with a root and a child each.
    EXPECT_EQ(world.objectCount(), 4u);
}

TEST_F(TemplateTest, UnknownPathGivesAnEmptyHandleAndALogLine) {
    LogCapture log;
    EXPECT_TRUE(world.hasTemplate("bikes/red"));
    EXPECT_FALSE(world.hasTemplate("bikes/blue"));
    const ObjectHandle none = world.instantiate("bikes/blue", {1, 0, 0});
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log.lineWith({"template not found", "bikes/blue"}));
    // The fixture only registers the template, so any object counted here would come from the
    // failed call.
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
}  // namespace coretest
