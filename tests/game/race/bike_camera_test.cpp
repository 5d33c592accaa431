// The race camera: whom it follows, the chase view and its line of sight, the fixed viewpoints,
// the rider watch, the field of view, the dashboard, the debug keys, and the one-camera rule.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/race/police_light.h"
#include "game/race/smooth_damp.h"
#include "tests/game/race/controls_world.h"

namespace game::test {
namespace {

using engine::Key;

// Brings any angle into 0 up to but not including 360: for -175, floor(-0.486) is -1, so 360 is
// added and the result is 185.
float wrap360(float degrees) { return degrees - 360.0f * std::floor(degrees / 360.0f); }

class BikeCameraTest : public ControlsWorld {
protected:
    // The base class sets up first because the floor and widgets are built on what it prepares.
    // GearUp and GearDown are added for every test, since the camera shows or hides them by
    // gearbox.
    void SetUp() override {
        ControlsWorld::SetUp();
        addFlatFloor(-50.0f, 50.0f, -50.0f, 50.0f);
        addDashboard();
        widget("GearUp");
        widget("GearDown");
    }

    // A motorcycle the test steers by hand: its controller is switched off, so what the test
    // writes into it (speed, engine speed, gear) is what the camera reads, and its body is
    // held in place unless `dynamic`.
    BikeControl& heldBike(bool automatic = true, bool dynamic = false) {
        BikeControl& bike = buildBike(false, "beat", automatic);
        bike.setEnabled(false);
        if (!dynamic) bike.getRigiBody()->setKinematic(true);
        return bike;
    }
    // The race camera as a scene lays it out: an engine camera and the race camera on one object.
    BikeCamera& raceCamera(const BikeControl* bike, const std::string& name = "camera") {
        engine::World::BuildScope scope(world);
        engine::GameObject& object = world.createObject(name);
        object.addComponent<engine::Camera>();
        auto& camera = object.addComponent<BikeCamera>();
        // A null bike leaves the target empty, which is how a test makes the camera look for the
        // player's motorcycle itself.
        if (bike != nullptr) camera.target = engine::ObjectHandle(bike->gameObject());
        return camera;
    }
    static engine::Camera& viewOf(const BikeCamera& camera) { return componentOf<engine::Camera>(camera.gameObject()); }
    engine::Text& text(const char* name) { return componentOf<engine::Text>(*world.find(name)); }
    // The point the chase view looks from and keeps its distance to: 1 m above the motorcycle's
    // position, not the position itself.
    static glm::vec3 pivotOf(const BikeControl& bike) { return bike.transform().position() + glm::vec3(0, 1, 0); }
};

// Two frames with different answers: with only a bot present, the target stays empty and the
// engine camera is off; once a tagged motorcycle exists, the next frame fills target, script and
// body together and turns the picture on.
TEST_F(BikeCameraTest, WithoutATargetItTakesThePlayersTaggedMotorcycle) {
    BikeCamera& camera = raceCamera(nullptr);
    BikeControl& bot = heldBike();
    bot.gameObject().setTag("bot");
    frame();
    EXPECT_TRUE(camera.target.empty()) << "a bot is not the player's";
    EXPECT_FALSE(viewOf(camera).enabled()) << "nothing to show yet";
    BikeControl& player = heldBike();
    // The template's parts carry the tag too; the motorcycle is the controller's object.
    player.wheels[0].collider->gameObject().setTag("playermotor");
    player.gameObject().setTag("playermotor");
    frame();
    EXPECT_EQ(camera.target, engine::ObjectHandle(player.gameObject()));
    EXPECT_EQ(camera.bikeScript.get(), &player);
    EXPECT_EQ(camera.targetBody.get(), player.getRigiBody());
    EXPECT_TRUE(viewOf(camera).enabled());
}

// The motorcycle is moved while the camera is off, and one frame later the camera must have gone
// more than 5 m after it. Switching back on thus shows the current place with no catching up, and
// needs no frame to take effect.
TEST_F(BikeCameraTest, DisableAndEnableSwitchTheRenderingOnly) {
    BikeControl& bike = heldBike();
    BikeCamera& camera = raceCamera(&bike);
    frame();
    const glm::vec3 before = camera.transform().position();
    bike.getRigiBody()->setPosition({0.0f, 0.6f, 10.0f});
    camera.DisableCamera();
    frame();
    EXPECT_FALSE(camera.cameraOn);
    EXPECT_FALSE(viewOf(camera).enabled());
    EXPECT_GT(glm::distance(camera.transform().position(), before), 5.0f) << "it keeps following";
    camera.EnableCamera();
    EXPECT_TRUE(viewOf(camera).enabled());
}

// The second camera switches off its own object while it is being built and leaves the first
// untouched. Destroying the first empties the instance at once, so the third can claim it with no
// frame in between.
TEST_F(BikeCameraTest, ASecondRaceCameraDeactivatesItself) {
    BikeControl& bike = heldBike();
    BikeCamera& first = raceCamera(&bike);
    BikeCamera& second = raceCamera(&bike, "camera 2");
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_EQ(BikeCamera::instance.get(), &first);
    EXPECT_TRUE(first.gameObject().activeSelf());
    world.destroy(engine::ObjectHandle(first.gameObject()));
    world.destroy(engine::ObjectHandle(second.gameObject()));
    BikeCamera& third = raceCamera(&bike, "camera 3");
    EXPECT_TRUE(third.gameObject().activeSelf()) << "once the first is gone, a new one takes over";
    EXPECT_EQ(BikeCamera::instance.get(), &third);
}

// The angle is 60 plus a tenth of the speed, capped at 90: 150 gives 75, 300 reaches the cap, and
// 400 would give 100 but stays at 90. One frame per row is enough, so the value is set directly
// and not eased.
TEST_F(BikeCameraTest, FieldOfViewWidensWithSpeed) {
    struct Case {
        float speed, fieldOfView;
    };
    const Case cases[] = {{0.0f, 60.0f}, {50.0f, 65.0f}, {150.0f, 75.0f}, {300.0f, 90.0f}, {400.0f, 90.0f}};
    BikeControl& bike = heldBike();
    BikeCamera& camera = raceCamera(&bike);
    for (const Case& c : cases) {
        bike.speed = c.speed;
        frame();
        EXPECT_FLOAT_EQ(viewOf(camera).fieldOfView, c.fieldOfView) << "speed " << c.speed;
    }
}

TEST_F(BikeCameraTest, TheLineOfSightMaskDecidesWhatPullsTheCameraIn) {
    constexpr int kWallLayer = 8;
    engine::GameObject& wall = world.createObject("wall");
    wall.setLayer(kWallLayer);
    wall.transform().setPosition({0.0f, 2.0f, -3.0f});
    // The box is 0.2 deep and centred at z -3, so the face toward the motorcycle lies at -2.9, the
    // distance used below.
    wall.addComponent<engine::BoxCollider>().size = {20.0f, 10.0f, 0.2f};
    struct Case {
        const char* why;
        engine::LayerMask mask;
        float expected;  // from the pivot
    };
    // The chase view looks down 20 degrees: the wall's face 2.9 m behind the pivot is 2.9 / cos 20 away.
    const Case cases[] = {
        {"an empty mask: nothing blocks", 0, 5.0f},
        {"the wall's layer blocks", engine::layerBit(kWallLayer), 2.9f / std::cos(glm::radians(20.0f))},
        {"another layer", engine::layerBit(kWallLayer + 1), 5.0f},
    };
    BikeControl& bike = heldBike();
    BikeCamera& camera = raceCamera(&bike);
    // Wall, motorcycle and camera stay as they are and the mask alone changes. The third row
    // therefore also shows that a camera pulled in to about 3.09 m is back at its full 5 m one
    // frame after the view is clear.
    for (const Case& c : cases) {
        camera.lineOfSightMask = c.mask;
        frame();
        const glm::vec3 offset = camera.transform().position() - pivotOf(bike);
        EXPECT_NEAR(glm::length(offset), c.expected, 1e-3f) << c.why;
        EXPECT_LT(offset.z, 0.0f) << "behind";
        EXPECT_GT(offset.y, 0.0f) << "and above";
    }
}

// From 350 to 10 degrees is 20 the short way through 0 and 340 the long way. Plain subtraction of
// the two yaws would send the camera round the long way.
TEST_F(BikeCameraTest, TheChaseViewTurnsAfterTheMotorcycleTheShortWay) {
    BikeControl& bike = heldBike();
    bike.getRigiBody()->setRotation(engine::Transform::fromEuler({0.0f, 10.0f, 0.0f}));
    BikeCamera& camera = raceCamera(&bike);
    // Set before the first frame, so the smoothing starts from a known yaw; 20 is also the pitch
    // the chase view keeps.
    camera.transform().setEulerAngles({20.0f, 350.0f, 0.0f});
    float gap = 20.0f;
    for (int f = 0; f < 60; ++f) {
        frame();
        const float yaw = camera.transform().eulerAngles().y;
        // The signed angle left to turn: positive while the camera is still behind, negative once
        // it has passed the heading. Checking it against the last gap on every frame catches both
        // overshoot and a turn the wrong way.
        const float now = deltaAngle(yaw, 10.0f);
        ASSERT_GE(now, -1e-3f) << "never past the motorcycle's heading: yaw " << yaw;
        ASSERT_LE(now, gap + 1e-3f) << "always closing in, through 0 and not round by 180: yaw " << yaw;
        gap = now;
        EXPECT_NEAR(camera.transform().eulerAngles().x, 20.0f, 1e-2f);
    }
    EXPECT_LT(gap, 0.05f) << "a 0.3 s smoothing has all but caught up in 1.5 s";
}

// View 0 is the chase view and the listed viewpoints follow from 1, so two viewpoints make a cycle
// of three: 1, 2, 0 and then 1 again.
TEST_F(BikeCameraTest, CSwitchesThroughTheViewpointsAndBack) {
    BikeControl& bike = heldBike();
    auto viewpoint = [&](const char* name, glm::vec3 at) {
        // The viewpoint is a child of the motorcycle, so its local position moves and turns with
        // it.
        engine::GameObject& view = world.createObject(name, &bike.gameObject());
        view.transform().setLocalPosition(at);
        return engine::ObjectHandle(view);
    };
    bike.bikeSetting.cameraSwitchView = {viewpoint("view 1", {0.0f, 1.5f, 2.0f}), viewpoint("view 2", {1.5f, 0.5f, 0.0f})};
    BikeCamera& camera = raceCamera(&bike);
    frame();
    struct Step {
        int view;
        const char* where;  // the viewpoint the camera stands on, or "" for the chase view
    };
    const Step steps[] = {{1, "view 1"}, {2, "view 2"}, {0, ""}, {1, "view 1"}};
    for (const Step& step : steps) {
        keyTap(Key::C);
        EXPECT_EQ(camera.Switch, step.view);
        EXPECT_TRUE(logged("swtich " + std::to_string(step.view)));
        const glm::vec3 at = camera.transform().position();
        if (*step.where != '\0') {
            EXPECT_NEAR(glm::distance(at, world.find(step.where)->transform().position()), 0.0f, 1e-4f) << step.where;
        } else {
            // In the chase view the camera has no fixed point to stand on, so its distance from
            // the pivot is checked instead.
            EXPECT_NEAR(glm::distance(at, pivotOf(bike)), camera.distance, 1e-3f) << "the chase view";
        }
    }
}

// While crash is set the camera keeps its place exactly and merely turns toward the rider, even
// though the motorcycle slides on to z 20. Clearing the flag brings the chosen view back within
// one frame.
TEST_F(BikeCameraTest, ACrashedRiderIsWatchedFromWhereTheCameraStands) {
    BikeControl& bike = heldBike();
    engine::GameObject& rider = world.createObject("rider");
    rider.transform().setPosition({4.0f, 0.2f, 6.0f});
    bike.bikeSetting.bikerMan = engine::ObjectHandle(rider);
    BikeCamera& camera = raceCamera(&bike);
    frame();
    bike.crash = true;
    bike.getRigiBody()->setPosition({0.0f, 0.6f, 20.0f});  // the motorcycle slides on
    const glm::vec3 stood = camera.transform().position();
    runFor(0.5);
    EXPECT_FLOAT_EQ(glm::distance(camera.transform().position(), stood), 0.0f);
    const glm::vec3 toRider = glm::normalize(rider.transform().position() - stood);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999
    // allows less than one degree off the rider.
    EXPECT_GT(glm::dot(camera.transform().forward(), toRider), 0.9999f);
    bike.crash = false;  // back on: the chosen view again
    frame();
    EXPECT_NEAR(glm::distance(camera.transform().position(), pivotOf(bike)), camera.distance, 1e-3f);
}

// The angle is rpm / 20 - 175, capped at 90: 1500 gives 75 - 175 = -100, 3500 gives 0, and 5300
// reaches the cap. 8000 would give 225 but stays at 90.
TEST_F(BikeCameraTest, TheNeedleFollowsTheEngineSpeedUpTo90) {
    struct Case {
        float rpm, angle;
    };
    const Case cases[] = {{0.0f, -175.0f},   {700.0f, -140.0f}, {1500.0f, -100.0f},
                          {3500.0f, 0.0f},   {5300.0f, 90.0f},  {8000.0f, 90.0f}};
    BikeControl& bike = heldBike();
    BikeCamera& camera = raceCamera(&bike);
    const engine::GameObject& needle = *world.find("Needle");
    for (const Case& c : cases) {
        bike.motorRPM = c.rpm;
        frame();
        EXPECT_FLOAT_EQ(camera.thisAngle, c.angle) << c.rpm << " rpm";
        // The screen's turn is the other way round: a rising needle turns clockwise.
        EXPECT_NEAR(wrap360(needle.transform().localEulerAngles().z + 1e-3f), wrap360(-c.angle + 1e-3f), 1e-2f)
            << c.rpm << " rpm";
    }
}

TEST_F(BikeCameraTest, TheGearReadsByGearboxGearAndSpeed) {
    // `along` is the body's velocity along its own heading (m/s, negative backward): "R" means
    // the motorcycle really reverses, not only that the box sits in gear 0.
    struct Case {
        const char* why;
        bool automatic;
        int gear;
        bool neutral;
        bool held;  // finished: the race holds it in gear 0
        float speed;
        float along;
        const char* shown;
        glm::vec4 colour;
    };
    const glm::vec4 white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // Neutral wins over rolling backward, and a forward gear in a manual box shows its number
    // whatever the motion. In gear 0 the hold decides: held, "R" needs real backward motion; not
    // held, a manual box shows "R" even when standing. An automatic shows "N" up to a speed of 1,
    // whichever gear it is in.
    const Case cases[] = {
        {"automatic standing in first", true, 1, false, false, 0.0f, 0.0f, "N", white},
        {"automatic at 1 is still standing", true, 3, false, false, 1.0f, 0.0f, "N", white},
        {"automatic rolling backward", true, 0, false, false, 10.0f, -3.7f, "R", red},
        {"automatic held in gear 0, still rolling forward after the line", true, 0, false, true, 10.0f, 3.7f, "N", white},
        {"automatic rolling in third", true, 3, false, false, 50.0f, 18.5f, "3", green},
        {"manual neutral", false, 0, true, false, 20.0f, 7.4f, "N", white},
        {"manual neutral rolling backward: neutral is no reverse", false, 0, true, false, 5.0f, -1.85f, "N", white},
        {"manual held in gear 0 after the line, rolling forward", false, 0, false, true, 20.0f, 7.4f, "N", white},
        {"manual held in gear 0 after the line, standing: the hold is no reverse", false, 0, false, true, 0.0f, 0.0f,
         "N", white},
        {"manual held, rolling backward: that is reversing", false, 0, false, true, 5.0f, -1.85f, "R", red},
        {"manual reverse rolling backward", false, 0, false, false, 5.0f, -1.85f, "R", red},
        {"manual reverse chosen, standing: the rider's own gear", false, 0, false, false, 0.0f, 0.0f, "R", red},
        {"manual first rolling back: a forward gear is never reverse", false, 1, false, false, 5.0f, -1.85f, "1", green},
        {"manual second at a standstill", false, 2, false, false, 0.0f, 0.0f, "2", green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A row with motion needs a dynamic body so that the velocity set below is real; a
        // standing row keeps the body kinematic and so exactly at rest.
        BikeControl& bike = heldBike(c.automatic, c.along != 0.0f);
        BikeCamera& camera = raceCamera(&bike);
        bike.currentGear = c.gear;
        bike.NeutralGear = c.neutral;
        bike.meFinish = c.held;
        bike.speed = c.speed;
        // The controller is off, so speed and body velocity are set separately and must agree. In
        // the rows with motion the speed is 2.7 times the velocity's size, as with 50 and 18.5;
        // the sign of along gives the direction.
        if (c.along != 0.0f) bike.getRigiBody()->setVelocity(bike.transform().forward() * c.along);
        frame();
        EXPECT_EQ(text("Gear").text, c.shown);
        EXPECT_EQ(text("Gear").colour, c.colour);
        // gearst carries the gear as the motorcycle holds it, not what is shown: the automatic at
        // speed 1 shows "N" while gearst is 3.
        EXPECT_EQ(camera.gearst, c.gear);
        // Both go before the next row: with this camera still present, the next one would
        // deactivate itself, and the dashboard would go on showing the old motorcycle.
        world.destroy(engine::ObjectHandle(camera.gameObject()));
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

// The speed is cut, not rounded, so 57.9 reads "57". The bar's x scale is powerShift / 100: a
// reserve of 35 gives 0.35, and 0 shrinks the bar to nothing.
TEST_F(BikeCameraTest, SpeedIsShownWholeAndTheBarIsTheBoostReserve) {
    BikeControl& bike = heldBike();
    raceCamera(&bike);
    const engine::GameObject& bar = *world.find("Bar");
    bike.speed = 57.9f;
    bike.powerShift = 100.0f;
    frame();
    EXPECT_EQ(text("Speed").text, "57");
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 1.0f);
    bike.speed = 123.2f;
    bike.powerShift = 35.0f;
    frame();
    EXPECT_EQ(text("Speed").text, "123");
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 0.35f);
    bike.powerShift = 0.0f;
    frame();
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 0.0f) << "drained";
}

TEST_F(BikeCameraTest, GearButtonsAndTheGearShowOnlyForAManualBox) {
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        engine::GameObject& up = *world.find("GearUp");
        engine::GameObject& down = *world.find("GearDown");
        engine::GameObject& gear = *world.find("Gear");
        BikeControl& bike = heldBike(automatic);
        BikeCamera& camera = raceCamera(&bike);
        frame();
        EXPECT_EQ(up.activeSelf(), !automatic);
        EXPECT_EQ(down.activeSelf(), !automatic);
        // The gear text is hidden by a scale of 0 while its object is left alone; the two buttons
        // are deactivated instead.
        EXPECT_EQ(gear.transform().localScale(), glm::vec3(automatic ? 0.0f : 1.0f));
        world.destroy(engine::ObjectHandle(camera.gameObject()));
        world.destroy(engine::ObjectHandle(bike.gameObject()));
        // The dashboard outlives the pass, so what the automatic box hid is put back by hand. The
        // manual pass then starts from the same state as the first.
        up.setActive(true);
        down.setActive(true);
        gear.transform().setLocalScale(glm::vec3(1.0f));
    }
}

// The wait runs from the last reset, not from the last press. The press after 1.0 s is refused;
// the one 1.1 s later comes more than 2 s after the reset and works, which it would not if the
// refused press had started the wait again.
TEST_F(BikeCameraTest, GResetsAFallenMotorcycleOnceEveryTwoSeconds) {
    // The body has to be dynamic here, since the reset is seen through the velocity and rotation
    // that physics gives it.
    BikeControl& bike = heldBike(true, true);
    raceCamera(&bike);
    engine::RigidBody& body = *bike.getRigiBody();
    runFor(0.5);
    struct Press {
        double after;  // seconds since the last press
        bool resets;
    };
    const Press presses[] = {{0.0, true}, {1.0, false}, {1.1, true}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.after);
        runFor(p.after);
        // Speed left from an earlier kick or fall is cleared, so an upward velocity after the key
        // can come from this press alone.
        body.setVelocity(glm::vec3(0.0f));
        body.setRotation(engine::Transform::fromEuler({0.0f, 0.0f, 90.0f}));  // lying on its side
        keyTap(Key::G);
        frame();  // the kick acts in the next physics step
        // The height of the body's own up axis: 1 when upright, 0 when lying on its side.
        const float up = glm::dot(body.rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
        if (p.resets) {
            EXPECT_GT(body.velocity().y, 10.0f) << "kicked up";
            EXPECT_GT(up, 0.99f) << "upright";
        } else {
            EXPECT_LE(body.velocity().y, 0.0f);
            EXPECT_LT(up, 0.1f) << "still on its side";
        }
    }
}

// Each press of E flips the lights, and PLValue follows as 1 or 0. With a target that has no
// PoliceLight the key changes neither PLValue nor the lights of the motorcycle followed before.
TEST_F(BikeCameraTest, ESwitchesThePoliceLightsOfAMotorcycleThatHasThem) {
    BikeControl& police = heldBike();
    auto& lights = world.createObject("lights", &police.gameObject()).addComponent<PoliceLight>();
    BikeCamera& camera = raceCamera(&police);
    keyTap(Key::E);
    EXPECT_TRUE(lights.activeLight);
    EXPECT_EQ(camera.PLValue, 1);
    keyTap(Key::E);
    EXPECT_FALSE(lights.activeLight);
    EXPECT_EQ(camera.PLValue, 0);

    BikeControl& plain = heldBike();
    // Giving the camera another target is enough; the key then acts on the new motorcycle, with no
    // need to build the camera again.
    camera.target = engine::ObjectHandle(plain.gameObject());
    keyTap(Key::E);
    EXPECT_EQ(camera.PLValue, 0) << "no police lights, nothing happens";
    EXPECT_FALSE(lights.activeLight);
}

// The camera outlives the scene it came from, but its motorcycle and dashboard do not. After R it
// has to find the tagged motorcycle and the new Speed text by itself, or it would go on with
// objects that are gone.
TEST_F(BikeCameraTest, RReloadsTheSceneAndTheCameraServesTheNewOne) {
    constexpr int kScene = 7;
    // This builder runs at the first load and again after R, so the second run also creates a
    // second camera, which yields to the surviving one.
    world.registerScene(kScene, "strip", [this](engine::World& scene) {
        engine::GameObject& board = scene.createObject("Canvas");
        board.addComponent<engine::Canvas>();
        scene.createObject("Speed", &board).addComponent<engine::Text>();
        BikeControl& bike = buildBike();
        bike.setEnabled(false);
        bike.gameObject().setTag("playermotor");
        engine::World::BuildScope scope(scene);
        scene.createObject("camera").addComponent<BikeCamera>();
    });
    world.loadScene(kScene);
    frame();
    BikeCamera& camera = *BikeCamera::instance;
    // A handle turns empty when its object is destroyed. Keeping the first one shows that the
    // motorcycle was really replaced and not merely kept through the load.
    const engine::ObjectHandle firstBike = camera.target;
    ASSERT_FALSE(firstBike.empty());
    keyTap(Key::R);
    frame();
    EXPECT_TRUE(firstBike.empty()) << "the scene was built again";
    ASSERT_EQ(BikeCamera::instance.get(), &camera) << "the camera survives the load; the new scene's deactivated itself";
    ASSERT_FALSE(camera.target.empty());
    // The speed is written through the camera's own script handle and read from the text found by
    // name in the world, so both ends of the path must belong to the new scene.
    camera.bikeScript->speed = 42.0f;
    frame();
    EXPECT_EQ(text("Speed").text, "42") << "the new scene's dashboard";
}

// Two properties the camera relies on: the value approaches its target without passing it, and the
// result depends on the time gone by, not on how many frames it was split into.
TEST(SmoothDamp, ClosesTheGapCriticallyDamped) {
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = 0.0f;
    for (int step = 0; step < 60; ++step) {
        // The velocity is passed by reference and carries the motion from one step to the next, so
        // each smoothed value needs a velocity of its own, kept between calls.
        value = smoothDamp(value, 100.0f, velocity, 0.3f, 0.025f);
        ASSERT_GE(value, previous) << "no oscillation";
        ASSERT_LE(value, 100.0f) << "no overshoot from rest";
        previous = value;
    }
    EXPECT_NEAR(value, 100.0f, 0.1f) << "99 % of the way after 3.3 smoothing times";
    // One long step lands where many short ones do: the step length does not matter.
    float longVelocity = 0.0f;
    float shortVelocity = 0.0f;
    float shortSteps = 0.0f;
    // Ten steps of 0.03 s cover the same 0.3 s as the single step below. The velocities are
    // compared too, since equal positions with different speeds would drift apart on the next
    // step.
    for (int step = 0; step < 10; ++step) shortSteps = smoothDamp(shortSteps, 50.0f, shortVelocity, 0.3f, 0.03f);
    EXPECT_NEAR(smoothDamp(0.0f, 50.0f, longVelocity, 0.3f, 0.3f), shortSteps, 1e-3f);
    EXPECT_NEAR(longVelocity, shortVelocity, 1e-3f);
}

}  // namespace
}  // namespace game::test
