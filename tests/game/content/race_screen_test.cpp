// The race screen as the race scenes build it: the alerts start hidden, each alert the race
// shows covers the driving panel but leaves the back button usable, the result alert carries
// the stake, and the flash message reaches its text. The start: the strip's light tree stands
// where the chase camera sees it and lights with the screen's copy and its "GO!"; the result
// alerts' time-slip card reads the race's time slips.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_autopilot.h"
#include "game/race/time_slip.h"
#include "game/ui/start_lights_display.h"
#include "game/ui/time_slip_card.h"
#include "game/ui/flash_message.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game::test {
namespace {

// The tests share one order: set the launcher's RaceMode, load the scene, run at least one frame,
// and only then read LampuController::instance or look objects up. Scene seconds count from the
// latest load, so a test that loads several scenes starts its timeline again with each one.
class RaceScreen : public RaceSceneFixture {
protected:
    // The object of that name, active or not (World::find sees active ones only); a missing
    // one throws, failing the test.
    engine::GameObject& named(const std::string& name) {
        // Roots are searched in order and each tree depth first, parent before children, so where
        // several objects share a name the first one met is returned.
        for (engine::GameObject* root : world.rootObjects()) {
            if (engine::GameObject* found = below(*root, name)) return *found;
        }
        throw std::logic_error("no object named " + name);
    }
    static engine::GameObject* below(engine::GameObject& object, const std::string& name) {
        // An object already marked for destruction is passed over, though its children are still
        // searched.
        if (object.name() == name && !object.destroyRequested()) return &object;
        for (engine::Transform* child : object.transform().children()) {
            if (engine::GameObject* found = below(child->gameObject(), name)) return found;
        }
        return nullptr;
    }
    // Steps whole frames of 0.025 s, so it stops at the target or less than one frame past it. A
    // time already reached runs nothing, so targets within a scene must rise.
    void runUntil(double sceneSeconds) {
        while (world.time().timeSinceLevelLoad() < sceneSeconds) world.runFrame(0.025);
    }
};

// Lamp "n" of the strip: its colour, as the controller paints it.
const engine::Material* lamp(engine::World& world, const char* name) {
    // Returns the material itself, so that two lamps can be compared by address. World::find sees
    // active objects only; a lamp that is missing, hidden or without a mesh gives null.
    engine::GameObject* object = world.find(name).get();
    const auto* shown = object != nullptr ? object->getComponent<engine::MeshRenderer>() : nullptr;
    return shown != nullptr ? shown->material.get() : nullptr;
}

// Reads the colour by value. The -1 result stands for "no lamp or no material" and can never equal
// the green the tests compare with.
glm::vec4 lampColour(engine::World& world, const char* name) {
    engine::GameObject* lamp = world.find(name).get();
    if (lamp == nullptr) return glm::vec4(-1.0f);
    const auto* shown = lamp->getComponent<engine::MeshRenderer>();
    return shown != nullptr && shown->material ? shown->material->colour : glm::vec4(-1.0f);
}

// Whether the race camera's view (16:9, its vertical field of view) holds the point.
bool inView(const engine::GameObject& eye, glm::vec3 point) {
    const auto* camera = eye.getComponent<engine::Camera>();
    // Brings the point into the camera's own axes, where z is the distance ahead. The test for z
    // <= 0 below rejects points behind the eye and also keeps the divisions by z valid.
    const glm::vec3 local = glm::inverse(eye.transform().rotation()) * (point - eye.transform().position());
    if (camera == nullptr || local.z <= 0.0f) return false;
    // Half the view's height at distance 1. With a 60 degree field of view this is about 0.577,
    // and 16:9 widens it to about 1.026 sideways: a point 10 ahead may lie up to 5.77 above or
    // below and 10.26 to either side. Only the angles are checked, not whether something stands in
    // between.
    const float halfUp = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    return std::abs(local.y / local.z) < halfUp && std::abs(local.x / local.z) < halfUp * 16.0f / 9.0f;
}

// One scene for the light tree test; `why` is the trace text printed when a check fails.
struct StartCase {
    const char* mode;
    int scene;
    const char* why;
};

// Each scene's tree: the lamps the controller lights are the tree's, the chase camera sees all
// three from the spawn while the lights come, and the screen's copy lights with them.
TEST_F(RaceScreen, TheLightTreeIsSeenFromTheLineAndLightsWithTheScreen) {
    const StartCase cases[] = {
        {"liar", kDragArenaScene, "the drag arena, along +x, the tree between the two lanes"},
        {"resmi", kOfficialArenaScene, "the official arena's deck, along +z, four lanes"},
        {"practice", kPracticeScene, "the practice road: one lane, the tree beside it"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.why);
        Launcher::instance->RaceMode = c.mode;
        world.loadScene(c.scene);
        world.runFrame(0.025);
        LampuController* lights = LampuController::instance.get();
        ASSERT_NE(lights, nullptr);
        StartLightsDisplay* screen = lights->startLightsDisplay.get();
        ASSERT_NE(screen, nullptr) << "the controller drives the screen's copy";
        const char* names[] = {"1", "2", "3"};
        for (const char* name : names) {
            engine::GameObject& lamp = named(name);
            EXPECT_EQ(lamp.transform().parent(), &lights->transform()) << name << " hangs under the rig";
            const glm::vec4 unlit = lampColour(world, name);
            // The brightest of red, green and blue must be low; alpha is left out, as it says
            // nothing about how dark the lamp is.
            EXPECT_LT(std::max({unlit.r, unlit.g, unlit.b}), 0.2f) << name << " starts dark";
        }
        // The colour lives in the material, so lamps sharing one would all turn green together and
        // the one-by-one steps below could not hold.
        EXPECT_NE(lamp(world, "1"), lamp(world, "2")) << "each lamp its own material";
        EXPECT_NE(lamp(world, "2"), lamp(world, "3"));

        const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
        // Times just around the changes: none lit at 3.9 s, the first by 4.1 s, the second by 6.1
        // s. The third is checked on its own at 7.05 s, together with GO!.
        const struct {
            double at;
            int lit;
        } steps[] = {{3.9, 0}, {4.1, 1}, {6.1, 2}};
        for (const auto& step : steps) {
            runUntil(step.at);
            SCOPED_TRACE(step.at);
            // Lamps light in the order of `names`, so lamp i is green exactly when i < lit: at 6.1
            // s, with lit = 2, lamps "1" and "2" are green and "3" is not. The comparison is
            // exact, so a nearly green lamp counts as unlit.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(lampColour(world, names[i]) == green, i < step.lit) << names[i];
            EXPECT_EQ(screen->lightsShown(), step.lit);
            // The race camera switches on at 3 s: from then on the tree is in its view.
            for (const char* name : names) EXPECT_TRUE(inView(named("camera"), named(name).transform().position())) << name;
        }
        // Still at 6.1 s: two lamps alone do not bring the word.
        EXPECT_FALSE(screen->goShowing());
        runUntil(7.05);
        for (const char* name : names) EXPECT_EQ(lampColour(world, name), green) << name;
        EXPECT_TRUE(screen->goShowing()) << "GO! at the green";
        runUntil(8.2);
        EXPECT_FALSE(screen->goShowing()) << "for about a second";
        EXPECT_TRUE(named("startLights").activeSelf());
        runUntil(9.1);
        // The rig is hidden by a zero scale, while the screen's lamps are switched off as an
        // object. That is why the next check goes through named(), which finds inactive objects
        // too.
        EXPECT_EQ(lights->transform().localScale(), glm::vec3(0.0f)) << "the rig hides 2 s after the third light";
        EXPECT_FALSE(named("startLights").activeSelf()) << "and the screen's lamps with it";
        // TearDown resets the room manager only once, after the whole test, so a loop over scenes
        // has to do it before each further load.
        RoomManager::Instance.reset();
    }
}

// A false start: the alert shows at once; GO! still comes at the green, under the alert.
TEST_F(RaceScreen, AFalseStartsAlertStaysOverTheGo) {
    Launcher::instance->RaceMode = "liar";
    world.loadScene(kDragArenaScene);
    auto& driver = world.createObject("autopilot").addComponent<RaceAutopilot>();
    // The style is set before any frame runs, so the autopilot drives as a jumper from its first
    // update.
    driver.style = DriverStyle::jump;
    runUntil(7.05);
    LampuController* lights = LampuController::instance.get();
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->falseStartShown) << "the jump start was caught";
    EXPECT_TRUE(lights->startLightsDisplay->goShowing());
    // Siblings on a canvas are drawn in child order, so a higher index lies on top. `layer` gives
    // an object's index among the canvas's direct children.
    const auto& layers = named("RaceCanvas").transform().children();
    const auto layer = [&](const char* name) {
        return std::find(layers.begin(), layers.end(), &named(name).transform()) - layers.begin();
    };
    EXPECT_LT(layer("startGo"), layer("alertCuriStart")) << "the alert is drawn after, over the word";
}

// The card reads the race's own time slips: the player's marks, the rival's 201 m.
TEST_F(RaceScreen, TheResultCardReadsTheRacesTimeSlips) {
    Launcher::instance->RaceMode = "liar";
    world.loadScene(kDragArenaScene);
    world.createObject("autopilot").addComponent<RaceAutopilot>();
    LampuController* lights = nullptr;
    // At most 2400 frames of 0.025 s, which is 60 s. The loop stops at the first result, win or
    // defeat, since either one fills a card.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        world.runFrame(0.025);
        lights = LampuController::instance.get();
        if (lights != nullptr && (lights->winShown || lights->defeatShown)) break;
    }
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->winShown || lights->defeatShown) << "the race ends within a minute";
    TimeSlipCardMarks expected;
    // The two slips may come in either order. If the rival's is read first, the player's branch
    // carries rival201 over into the new value; if it comes second, it sets that one field and
    // leaves the rest.
    for (const TimeSlip* slip : world.findComponents<TimeSlip>()) {
        const TimeSlipMarks& marks = slip->marks();
        if (slip->followBot) {
            expected.rival201 = marks.m201;
        } else {
            expected = {marks.reaction, marks.ft60, marks.ft330, marks.m201, marks.m201_speed, expected.rival201};
        }
    }
    ASSERT_TRUE(expected.m201 && expected.rival201) << "both riders passed 201 m";
    // The expected lines come from the formatter in timeSlipCardLines, so the comparisons below
    // check which marks reach the card rather than how they are worded. The last two checks pin
    // the wording of the 201 m line separately.
    const TimeSlipCardLines lines = timeSlipCardLines(expected);
    // The alert shown holds the card that was filled.
    engine::GameObject& alert = named(lights->winShown ? "alertMenang" : "alertKalah");
    auto* card = alert.getComponentInChildren<TimeSlipCard>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->reaction->text, lines.reaction);
    EXPECT_EQ(card->ft60->text, lines.ft60);
    EXPECT_EQ(card->ft330->text, lines.ft330);
    EXPECT_EQ(card->m201->text, lines.m201);
    EXPECT_EQ(card->speed->text, lines.speed);
    EXPECT_EQ(card->rival->text, lines.rival);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with "201 m ".
    EXPECT_EQ(card->m201->text.rfind("201 m ", 0), 0u);
    EXPECT_NE(card->m201->text, "201 m -");
}

TEST_F(RaceScreen, ACardWithNoTimeSlipReadsDashes) {
    Launcher::instance->RaceMode = "liar";
    world.loadScene(kDragArenaScene);
    world.runFrame(0.025);
    // The slips go before any result is shown, along with the objects that hold them. The frame
    // after this lets the removal take effect, and the assertion confirms it before the alerts are
    // raised.
    for (TimeSlip* slip : world.findComponents<TimeSlip>()) world.destroy(engine::ObjectHandle(slip->gameObject()));
    world.runFrame(0.025);
    ASSERT_TRUE(world.findComponents<TimeSlip>().empty());
    // Both alerts are raised in the same scene with no frame between, so each card must have its
    // dashes as soon as its call returns.
    LampuController::instance->AlertKalah();
    LampuController::instance->AlertMenang();
    for (const char* alert : {"alertKalah", "alertMenang"}) {
        auto* card = named(alert).getComponentInChildren<TimeSlipCard>(true);
        ASSERT_NE(card, nullptr) << alert;
        EXPECT_EQ(card->reaction->text, "R/T -") << alert;
        EXPECT_EQ(card->m201->text, "201 m -") << alert;
        EXPECT_EQ(card->speed->text, "@ -") << alert;
        EXPECT_EQ(card->rival->text, "rival 201 m -") << alert;
    }
}

TEST_F(RaceScreen, AlertsCoverTheDrivingPanelButNotTheWayOut) {
    using Show = void (LampuController::*)();
    // Each alert's object name with the controller method that raises it, called below through the
    // member pointer.
    const std::pair<const char*, Show> alerts[] = {
        {"alertCuriStart", &LampuController::CuriStartDetected},
        {"alertMenang", &LampuController::AlertMenang},
        {"alertKalah", &LampuController::AlertKalah},
        {"AlertEngineBlow", &LampuController::ShowAlertEngineBlow},
    };
    // The scene is loaded anew for every alert, so a panel hidden by the previous one cannot make
    // this one pass.
    for (const auto& [name, show] : alerts) {
        SCOPED_TRACE(name);
        Launcher::instance->RaceMode = "liar";
        world.loadScene(kDragArenaScene);
        world.runFrame(0.025);
        // All four are checked, including the one about to be shown, so its later appearance is
        // due to the call.
        for (const auto& [other, unused] : alerts) EXPECT_FALSE(named(other).activeSelf()) << other << " starts hidden";
        EXPECT_TRUE(named("controlPlayer").activeInHierarchy());
        LampuController* lights = LampuController::instance.get();
        ASSERT_NE(lights, nullptr);
        (lights->*show)();
        world.runFrame(0.025);
        // activeInHierarchy also needs every parent to be active, so an alert switched on under a
        // hidden parent would fail here.
        EXPECT_TRUE(named(name).activeInHierarchy());
        EXPECT_FALSE(named("controlPlayer").activeInHierarchy());
        // World::find skips inactive objects, so finding the button means that it is still active.
        EXPECT_NE(world.find("BackToLobby").get(), nullptr) << "the back button stays";
        RoomManager::Instance.reset();
    }
}

TEST_F(RaceScreen, TheResultAlertShowsTheStake) {
    // A stake of 0 is shown as 500, while a stake that is set, such as 5000, is shown as it is.
    // The stake is written before the load, ahead of the scene's first frame.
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
    // The text is there as soon as the call returns; no frame has run since.
    EXPECT_EQ(text->text, "GOOD GEAR !!!");
    // 81 frames of 0.025 s make 2.025 s, one frame more than the message's 2 s, so the check does
    // not hang on rounding at exactly 80 frames.
    for (int frame = 0; frame < 81; ++frame) world.runFrame(0.025);
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace game::test
