// The race scene's pieces: the start lights and their chime, the alerts, the after-race scene,
// the result stake, the watchdog, the balloons and the bomb they carry.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/match/room_manager.h"
#include "game/minigames/bomb.h"
#include "game/race/balloons.h"
#include "game/race/race_display.h"
#include "game/race/race_watch.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

// Adds an audio system and log capture to the bike world. The world is handed the address of the
// fixture's own audio member, so the two must be separated again in TearDown.
class RaceSceneTest : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        world.addSystem(&audio);
        engine::Log::instance().startCapture();
    }
    void TearDown() override {
        // Must come before the base TearDown. As a derived member, audio is also destroyed before
        // the base class, so a world still holding it would be left with a dangling pointer.
        world.removeSystem(&audio);
        // Instance is static and outlives the world. Clearing it keeps one test's room manager
        // from reaching the next.
        RoomManager::Instance.reset();
        BikeWorld::TearDown();
    }
    engine::AudioSystem audio;
};

TEST_F(RaceSceneTest, LightsAlertsTheResultStakeAndTheWatchdog) {
    engine::GameObject& rig = world.createObject("lights");
    auto& lamps = rig.addComponent<LampuController>();
    lamps.Lampu2D = true;
    std::vector<engine::Image*> images;
    for (const char* name : {"1", "2", "3"}) {
        engine::GameObject& light = world.createObject(name, &rig);
        images.push_back(&light.addComponent<engine::Image>());
        // The lamps start red so that the change to green is visible in the checks below.
        images.back()->colour = {1, 0, 0, 1};
    }
    // Both motorcycles light each lamp; the chime flags make it sound once.
    lamps.TurnOnLampu(1);
    lamps.TurnOnLampu(1);
    EXPECT_EQ(images[0]->colour, glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(lamps.satuSudah);
    lamps.TurnOnLampu(2);
    lamps.TurnOnLampu(7);  // anything else is the third light
    EXPECT_EQ(images[2]->colour, glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(lamps.tigaSudah);
    runFor(1.0);
    lamps.TurnOnLampu(3);  // the second call schedules no second hiding
    EXPECT_EQ(rig.transform().localScale(), glm::vec3(1.0f));
    // This ends 2.05 s after the call with 7 but only 1.05 s after the repeated third light. The
    // scale can be zero here only if the delay still counts from the first call.
    runFor(1.05);
    EXPECT_EQ(rig.transform().localScale(), glm::vec3(0.0f)) << "hidden 2 s after the first third light";

    // The alerts show their panel and take the driving controls away.
    engine::GameObject& controls = world.createObject("controls");
    engine::GameObject& win = world.createObject("alertMenang");
    // Starts hidden, so that the later activeSelf check proves AlertMenang opened it.
    win.setActive(false);
    lamps.controlPlayer = engine::ObjectHandle(controls);
    lamps.alertMenang = engine::ObjectHandle(win);
    lamps.AlertMenang();
    EXPECT_TRUE(win.activeSelf());
    EXPECT_FALSE(controls.activeSelf());

    // The result alert's stake.
    for (const auto& [stake, text] : std::vector<std::pair<int, std::string>>{{0, "500"}, {5000, "5000"}}) {
        // The stake is set before the component exists, and one frame then lets it fill in its
        // text. Each pass reads its own new component, so the first result object may stay in the
        // world.
        Launcher::instance->taruhan = stake;
        auto& result = world.createObject("result").addComponent<AlertResultRace>();
        world.runFrame(0.025);
        EXPECT_EQ(result.shown, text);
    }

    // A race that never ends is lost after 9000 s.
    world.createObject("RoomManager").addComponent<RoomManager>();
    world.createObject("watch").addComponent<UnfinishWatcher>();
    // Cleared first, so a true value at the end can only come from the watchdog.
    lamps.defeatShown = false;
    world.runFrame(0.025);  // the watch starts
    // The cap on frame time has to rise along with the step. Otherwise a 100 s frame would be cut
    // short and the 9000 s never reached. With a fixed step of 50 s, each such frame needs just
    // two physics steps.
    world.time().maximumDeltaTime = 100.0f;
    world.time().fixedDeltaTime = 50.0f;  // nothing moves here: big steps keep the test quick
    // 89 frames of 100 s make 8900 s, still short of the limit. The next one brings 9000 s, and
    // the short frame after it carries the clock past the limit.
    for (int i = 0; i < 89; ++i) world.runFrame(100.0);
    EXPECT_FALSE(lamps.defeatShown) << "not before 9000 s";
    world.runFrame(100.0);
    world.runFrame(0.025);
    EXPECT_TRUE(lamps.defeatShown);
    EXPECT_TRUE(logged("UnfinishWatcher executed"));
}

TEST_F(RaceSceneTest, AWinCheersTheCrowdAndSaddensTheRivalsCrew) {
    auto& after = world.createObject("after").addComponent<afterGameHandler>();
    engine::GameObject& camera = world.createObject("after camera");
    camera.setActive(false);
    after.CameraAfterGame = engine::ObjectHandle(camera);
    // Only the state names matter here, so every state returns an empty pose.
    auto addStates = [](engine::Animator& animator) {
        animator.addState("idle", [](const engine::Animator&, float) { return engine::Pose{}; });
        animator.addState("hurray", [](const engine::Animator&, float) { return engine::Pose{}; });
        animator.addState("sad", [](const engine::Animator&, float) { return engine::Pose{}; });
    };
    auto& crowd = world.createObject("crowd").addComponent<engine::Animator>();
    auto& crew = world.createObject("crew").addComponent<engine::Animator>();
    addStates(crowd);
    addStates(crew);
    after.Crowds.emplace_back(&crowd);
    after.temanMusuh = engine::Handle<engine::Animator>(&crew);
    // No frame runs between the call and the checks, so the camera and both animators must change
    // inside PlayAfterGame itself.
    after.PlayAfterGame(true);
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_EQ(crowd.currentState(), "hurray");
    EXPECT_EQ(crew.currentState(), "sad");
    // The same scene is replayed as a defeat, which must swap both moods even though the animators
    // have already left their first state.
    after.PlayAfterGame(false);
    EXPECT_EQ(crowd.currentState(), "sad");
    EXPECT_EQ(crew.currentState(), "hurray");
}

TEST_F(RaceSceneTest, TheGreenBalloonBoostsAndABombThrowsRidersOff) {
    engine::GameObject& floor = world.createObject("floor");
    // The box is 1 thick and centred at -0.5, which puts its top surface at y = 0.
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    auto balloon = [&](const char* name, glm::vec3 at) -> engine::GameObject& {
        engine::GameObject& object = world.createObject(name);
        object.transform().setPosition(at);
        auto& volume = object.addComponent<engine::SphereCollider>();
        volume.radius = 1.0f;
        // As a trigger the balloon reports the bike without pushing it, so the bike can be placed
        // inside it.
        volume.isTrigger = true;
        object.addComponent<bomb>();
        object.addComponent<BallonNaekTurun>();
        return object;
    };
    engine::GameObject& green = balloon("green", {0.0f, 1.0f, 5.0f});
    // Ten units to the side of the green one. With radii of 1, the bike can touch only one balloon
    // at a time.
    engine::GameObject& red = balloon("red", {10.0f, 1.0f, 5.0f});
    auto& set = world.createObject("balloons").addComponent<BalonSet>();
    set.BalonHijau = engine::ObjectHandle(green);
    set.BalonMerah = engine::ObjectHandle(red);

    BikeControl& bike = buildBike();
    // The direct children get the tag as well as the root, so a contact counts whether the balloon
    // sees the bike's root or one of its parts.
    for (engine::Transform* child : bike.transform().children()) child->gameObject().setTag("playermotor");
    bike.gameObject().setTag("playermotor");
    startRace();
    EXPECT_EQ(green.getComponent<bomb>()->c, 1) << "the green one is a booster";
    EXPECT_EQ(red.getComponent<bomb>()->c, 0);

    // The bike is set down 0.2 below the balloon's centre, well inside its radius of 1.
    bike.transform().setPosition({0.0f, 0.8f, 5.0f});  // into the green balloon
    runFor(0.1);
    EXPECT_TRUE(bike.dapatBalonBeruntung);
    EXPECT_FALSE(green.destroyRequested()) << "a booster stays";

    bike.transform().setPosition({10.0f, 0.8f, 5.0f});  // into the red one
    runFor(0.1);
    EXPECT_TRUE(logged("bom triggered"));
    EXPECT_TRUE(logged("BIKEA null")) << "the crash reaches the controller (no rider here)";
    // Looked up by name because the reference red may no longer be valid once the object has been
    // destroyed.
    EXPECT_TRUE(world.find("red").empty()) << "an exploding bomb removes itself";
}

TEST_F(RaceSceneTest, BalloonsTurnAndBob) {
    engine::GameObject& object = world.createObject("balloon");
    object.transform().setPosition({0.0f, 3.0f, 0.0f});
    auto& bob = object.addComponent<BallonNaekTurun>();
    runFor(0.5);  // a quarter of the bob at frequency 1: sin(0.5·π) = 1
    // The peak is measured from the starting height of 3, using the component's own amplitude, so
    // a new default amplitude does not break the test.
    EXPECT_NEAR(object.transform().position().y, 3.0f + bob.amplitude, 0.05f);
    // Turning at 15 degrees per second for 0.5 s gives 7.5 degrees. The tolerance of 0.6 allows
    // for about two steps of 0.02 s.
    EXPECT_NEAR(object.transform().eulerAngles().y, 15.0f * 0.5f, 0.6f);
}

}  // namespace
}  // namespace game::test
