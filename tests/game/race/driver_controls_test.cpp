// The driving controls: the on-screen buttons pressed with a pointer and reaching the player's
// motorcycle through the race camera, the keys the motorcycle reads itself, the gear-button
// shake, the external driver's entry point and the way back to the lobby.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "game/match/room_manager.h"
#include "tests/game/race/controls_world.h"

namespace game::test {
namespace {

using engine::Key;

// The place on the manual sequence reverse, neutral, 1 .. 5 as -1, 0, 1 .. 5.
int gearPlace(const BikeControl& bike) {
    // currentGear is 0 both in neutral and in reverse, so NeutralGear has to tell them apart. A
    // forward gear is returned as it is, without a look at the flag; in gear 0 a set flag gives 0
    // and a clear one gives -1.
    if (bike.currentGear != 0) return bike.currentGear;
    return bike.NeutralGear ? 0 : -1;
}

// The whole line must equal the text, so a longer line that merely contains it is not counted. A
// count, unlike a yes or no, also catches a message written twice.
int countLines(const std::string& text) {
    int count = 0;
    for (const engine::LogLine& line : engine::Log::instance().captured()) count += line.text == text ? 1 : 0;
    return count;
}

// Sets up the floor and the buttons but no motorcycle, since the gearbox and the control mode
// differ by test. A test gets its motorcycle from playerBike, or builds it by hand when it must do
// without the camera or with the controls off.
class DriverControlsTest : public ControlsWorld {
protected:
    void SetUp() override {
        ControlsWorld::SetUp();
        addFlatFloor(-50.0f, 50.0f, -50.0f, 250.0f);
        // Both "Accel" and "accel" exist, so the lower-case press lands on a real button and is
        // turned down for its name, not because there was nothing to press.
        for (const char* name : {"Accel", "Brake", "HandBrake", "GearUp", "GearDown", "Right", "Left", "fire", "accel"}) {
            drivingButton(name);
        }
    }
    void TearDown() override {
        // Instance is static and outlives the test, so it is reset before the base takes its world
        // down; no test then begins with the handle of the one before.
        RoomManager::Instance.reset();
        ControlsWorld::TearDown();
    }
    // The player's motorcycle under touch control, followed by the race camera.
    BikeControl& playerBike(bool automatic) {
        BikeControl& bike = buildBike(false, "beat", automatic);
        // Without activeControl the player's motorcycle takes no keys, as the "controls off" case
        // further down shows.
        bike.activeControl = true;
        bike.controlMode = ControlMode::touch;
        // A test that builds several motorcycles in turn keeps one camera: the first call adds it,
        // a later one points it at the new motorcycle. Left on the old target, it would not carry
        // the buttons to the motorcycle being tested.
        if (BikeCamera* camera = BikeCamera::instance.get()) {
            camera->target = engine::ObjectHandle(bike.gameObject());
        } else {
            addRaceCamera(bike.gameObject());
        }
        // Runs before the caller's first press, so that the input arrives at a motorcycle and a
        // camera that have already been through a frame with these settings.
        frame();
        return bike;
    }
    // The caller's reference must not be used after this. The table tests call it at the end of
    // each case, so that the next motorcycle has the controls to itself.
    void removeBike(BikeControl& bike) { world.destroy(engine::ObjectHandle(bike.gameObject())); }
};

// Each case builds its own manual motorcycle, which begins in neutral. That is why GearUp expects
// place 1 and GearDown place -1 whatever ran before them, and why no shift delay carries over from
// one case to the next.
TEST_F(DriverControlsTest, EachButtonActsByItsExactName) {
    struct Case {
        const char* name;
        // A plain function pointer can hold the lambdas below because they capture nothing; a
        // probe that captured a local would not compile here.
        float (*probe)(const BikeControl&);
        float down, up;          // the probe after the press and after the release
        const char* downLog;     // a line the press writes ("" for none checked)
        const char* upLog;
    };
    // Flags and gear places are turned into floats, so that one pair of expected numbers serves
    // buttons of different kinds: a flag reads as 1 when set and 0 when clear.
    auto throttle = [](const BikeControl& b) { return b.ButtonGasPressed ? 1.0f : 0.0f; };
    auto brakeInput = [](const BikeControl& b) { return b.accelBack; };
    auto handBrake = [](const BikeControl& b) { return b.brake ? 1.0f : 0.0f; };
    auto steering = [](const BikeControl& b) { return b.steerAmount; };
    auto gear = [](const BikeControl& b) { return static_cast<float>(gearPlace(b)); };
    const Case cases[] = {
        {"Accel", throttle, 1.0f, 0.0f, "Accel click", ""},
        {"Brake", brakeInput, -1.0f, 0.0f, "", ""},
        {"HandBrake", handBrake, 1.0f, 0.0f, "", ""},
        {"Right", steering, 1.0f, 0.0f, "Right", "Right"},
        {"Left", steering, -1.0f, 0.0f, "Left", "Left"},
        {"GearUp", gear, 1.0f, 1.0f, "GearUp", ""},      // neutral -> first; the release does nothing
        {"GearDown", gear, -1.0f, -1.0f, "", ""},        // neutral -> reverse
        {"fire", throttle, 0.0f, 0.0f, "failed fire", "failed stop fire"},
        // Names are compared exactly: a lower-case "accel" is no throttle.
        {"accel", throttle, 0.0f, 0.0f, "Unknow Button OnPointerDown accel", "Unknow Button OnPointerUp accel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BikeControl& bike = playerBike(false);
        // Capture starts here and again before the release. Right and Left write the same text
        // both times, so a line kept from the press could pass for the one the release has to
        // write.
        engine::Log::instance().startCapture();
        press(c.name);
        EXPECT_FLOAT_EQ(c.probe(bike), c.down);
        // An empty text skips the check; it does not claim that the press logs nothing.
        if (*c.downLog != '\0') {
            EXPECT_TRUE(logged(c.downLog));
        }
        engine::Log::instance().startCapture();
        release(c.name);
        EXPECT_FLOAT_EQ(c.probe(bike), c.up);
        if (*c.upLog != '\0') {
            EXPECT_TRUE(logged(c.upLog));
        }
        removeBike(bike);
    }
}

// The value is read straight after the press and after the release, with no frame() call between,
// so the button event itself has to set accelFwd. The frame in the middle then shows that the
// per-frame input does not close a throttle that is still held.
TEST_F(DriverControlsTest, TheThrottleButtonGivesOneOrFiveByGearbox) {
    struct Case {
        bool automatic;
        float throttle;
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, 5.0f}}) {
        SCOPED_TRACE(c.automatic ? "automatic" : "manual");
        BikeControl& bike = playerBike(c.automatic);
        EXPECT_FLOAT_EQ(bike.accelFwd, 0.0f);
        press("Accel");
        EXPECT_FLOAT_EQ(bike.accelFwd, c.throttle);
        frame();
        EXPECT_FLOAT_EQ(bike.accelFwd, c.throttle) << "held, it stays open";
        release("Accel");
        EXPECT_FLOAT_EQ(bike.accelFwd, 0.0f);
        removeBike(bike);
    }
}

// The two inputs are stored apart and merged into accel. With accelBack at -1 and the throttle
// open accel is 1; once the throttle is let go, the same held brake turns it into -1. Pointers 1
// and 2 act as two fingers, so that lifting one leaves the other down.
TEST_F(DriverControlsTest, WithBrakeAndThrottleHeldTheThrottleWinsAndLettingGoBrakes) {
    BikeControl& bike = playerBike(true);
    press("Brake", 1);
    press("Accel", 2);
    frame();
    EXPECT_FLOAT_EQ(bike.accelBack, -1.0f);
    EXPECT_FLOAT_EQ(bike.accel, 1.0f) << "the throttle is taken while it is open";
    EXPECT_EQ(bike.currentGear, 1) << "so the automatic box engages first";
    // The second half needs a motorcycle that is already moving: at a standstill a negative accel
    // means reverse, and the brake torque checked at the end would not be the answer to it.
    runFor(4.0);
    const glm::vec3 ahead = bike.transform().forward();
    // The dot product with the forward direction keeps the sign, so rolling backwards gives a
    // negative number; the plain length of the velocity would pass for either direction.
    const float rolling = glm::dot(bike.getRigiBody()->velocity(), ahead);
    ASSERT_GT(rolling, 0.5f) << "it drives forward (the brake would reverse it from the standstill)";
    release("Accel", 2);
    frame();
    EXPECT_FLOAT_EQ(bike.accel, -1.0f) << "the brake button, still held, takes over";
    EXPECT_FLOAT_EQ(bike.wheels[0].collider->brakeTorque, bike.bikeSetting.brakePower) << "and brakes";
}

// steerAmount is a single value that the latest event overwrites, with no memory of what is held:
// Left writes -1, Right writes 1, and letting go of Right writes 0 instead of going back to -1.
TEST_F(DriverControlsTest, TheLastSteeringEventWins) {
    BikeControl& bike = playerBike(true);
    press("Left", 1);
    EXPECT_FLOAT_EQ(bike.steerAmount, -1.0f);
    press("Right", 2);
    EXPECT_FLOAT_EQ(bike.steerAmount, 1.0f);
    release("Right", 2);
    EXPECT_FLOAT_EQ(bike.steerAmount, 0.0f) << "the left button is still held, yet the release counts";
    // Shows that the zero comes from the release of Right and not from Left having been lifted
    // along the way.
    ASSERT_TRUE(componentOf<engine::Button>(*world.find("Left")).pressed());
}

TEST_F(DriverControlsTest, ASecondGearUpWithinASecondIsIgnored) {
    BikeControl& bike = playerBike(false);
    tap("GearUp");
    frame();
    tap("GearUp");
    EXPECT_EQ(gearPlace(bike), 1) << "neutral -> first, then the second press is inside the 1 s delay";
    // Together with the frame above, a little more than 1 s has gone by since the accepted shift,
    // so the third tap falls outside the delay.
    runFor(1.0);
    tap("GearUp");
    EXPECT_EQ(gearPlace(bike), 2);
}

TEST_F(DriverControlsTest, WithoutARaceCameraAPressIsReportedAndChangesNothing) {
    // Built by hand, because playerBike would add the very camera this case has to do without.
    BikeControl& bike = buildBike(false, "beat", false);
    bike.activeControl = true;
    bike.controlMode = ControlMode::touch;
    frame();
    ASSERT_TRUE(BikeCamera::instance.empty());
    press("Accel");
    press("GearUp", 2);
    EXPECT_FALSE(bike.ButtonGasPressed);
    EXPECT_EQ(gearPlace(bike), 0);
    EXPECT_TRUE(logged("onPointerDown failed on 'Accel'"));
    release("Accel");
    // Gives the per-frame throttle input its chance to act: ButtonGasPressed was not set by the
    // press, so accelFwd has to stay at 0.
    frame();
    EXPECT_FLOAT_EQ(bike.accelFwd, 0.0f);
}

TEST_F(DriverControlsTest, KeysSteerThrottleBrakeAndShiftAManualBox) {
    struct Case {
        Key key;
        bool automatic;
        float (*probe)(const BikeControl&);
        float held, released;
    };
    auto steering = [](const BikeControl& b) { return b.steerAmount; };
    auto throttle = [](const BikeControl& b) { return b.ButtonGasPressed ? 1.0f : 0.0f; };
    auto brakeInput = [](const BikeControl& b) { return b.accelBack; };
    auto gear = [](const BikeControl& b) { return static_cast<float>(gearPlace(b)); };
    // Reads the number alone, so that the automatic case does not depend on what NeutralGear holds
    // for such a box.
    auto gearNumber = [](const BikeControl& b) { return static_cast<float>(b.currentGear); };
    const Case cases[] = {
        {Key::D, true, steering, 1.0f, 0.0f},
        {Key::A, true, steering, -1.0f, 0.0f},
        {Key::W, true, throttle, 1.0f, 0.0f},
        {Key::Up, true, throttle, 1.0f, 0.0f},
        {Key::S, true, brakeInput, -1.0f, 0.0f},
        {Key::Down, true, brakeInput, -1.0f, 0.0f},
        {Key::LeftShift, false, gear, 1.0f, 1.0f},    // neutral -> first
        {Key::RightShift, false, gear, -1.0f, -1.0f}, // neutral -> reverse
        {Key::LeftShift, true, gearNumber, 0.0f, 0.0f},  // an automatic box takes no shift keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::keyName(c.key)) + (c.automatic ? " automatic" : " manual"));
        BikeControl& bike = playerBike(c.automatic);
        keyDown(c.key);
        // The frame runs while the key is down, so the value has to last through the per-frame
        // input as well.
        frame();
        EXPECT_FLOAT_EQ(c.probe(bike), c.held);
        keyUp(c.key);
        // Read right after keyUp with no frame() call between. For the shift keys the expected
        // value is the same as while held, since letting go must not shift back.
        EXPECT_FLOAT_EQ(c.probe(bike), c.released);
        removeBike(bike);
    }
}

// Keys act when they go down or up, not by their state in each frame. Two keys share the throttle,
// so lifting W must look at Up before it closes it, and the on-screen buttons keep what they set
// as long as no key changes.
TEST_F(DriverControlsTest, KeysLeaveTheButtonsAloneBetweenTheirEdges) {
    BikeControl& bike = playerBike(true);
    keyDown(Key::W);
    keyDown(Key::Up);
    keyUp(Key::W);
    EXPECT_TRUE(bike.ButtonGasPressed) << "Up still holds the throttle";
    keyUp(Key::Up);
    EXPECT_FALSE(bike.ButtonGasPressed);
    press("Accel");
    press("Left", 2);
    // This is the frame that would wipe out the button input if the state of the keys, all up by
    // now, were copied over it each time.
    frame();
    EXPECT_TRUE(bike.ButtonGasPressed) << "no key held: the throttle button is in charge";
    EXPECT_FLOAT_EQ(bike.steerAmount, -1.0f);
    EXPECT_FLOAT_EQ(bike.accelBack, 0.0f);
}

TEST_F(DriverControlsTest, OnlyThePlayersMotorcycleUnderControlReadsKeys) {
    struct Case {
        const char* why;
        bool bot;
        bool activeControl;
    };
    const Case cases[] = {{"a bot", true, true}, {"controls off", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A manual box is used so that a shift key that got through would show: LeftShift would
        // move the place from 0 to 1.
        BikeControl& bike = buildBike(c.bot, "beat", false);
        bike.activeControl = c.activeControl;
        bike.controlMode = ControlMode::touch;
        bike.gameOn = true;  // a bot rides its frame only once the race runs
        frame();
        keyDown(Key::D);
        keyDown(Key::W);
        keyDown(Key::LeftShift);
        EXPECT_FLOAT_EQ(bike.steerAmount, 0.0f);
        EXPECT_FALSE(bike.ButtonGasPressed);
        EXPECT_EQ(gearPlace(bike), 0);
        // Lifted before the next case, so that its keyDown calls are real presses again and not
        // keys that are down already.
        for (Key key : {Key::D, Key::W, Key::LeftShift}) keyUp(key);
        removeBike(bike);
    }
}

// The third argument is a number that becomes a switch: 1.5 sets the hand brake and 1.49 clears
// it, so the limit itself counts as braking. The other two arguments go unchanged into accelFwd
// and steerAmount.
TEST_F(DriverControlsTest, AccelerateCartSetsTheHandBrakeFromOneAndAHalf) {
    struct Case {
        float accel, steer, b;
        bool brake;
        const char* line;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.5f, true, "accel 0 steer 1 brake 1.5"},
        {0.0f, 1.0f, 1.49f, false, "accel 0 steer 1 brake 1.49"},
        {0.5f, -0.25f, 3.0f, true, "accel 0.5 steer -0.25 brake 3"},
    };
    BikeControl& bike = buildBike(false, "beat", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starts from the opposite of the expected value, so a call that left the hand brake alone
        // would fail in both directions.
        bike.brake = !c.brake;
        bike.AccelerateCart(c.accel, c.steer, c.b);
        EXPECT_EQ(bike.brake, c.brake);
        EXPECT_FLOAT_EQ(bike.accelFwd, c.accel);
        EXPECT_FLOAT_EQ(bike.steerAmount, c.steer);
        EXPECT_TRUE(logged(c.line));
    }
    bike.AccelerateCart(1.0f, 0.0f, 0.0f);
    frame();
    EXPECT_FLOAT_EQ(bike.accelFwd, 0.0f) << "the player's throttle button overwrites it in the next frame";
}

// Uses the "GearUp" button of the base fixture, which is why the base SetUp has to run first. The
// two measures compare the button with its place before the shake, so both read zero once it has
// been put back.
class GearShakeTest : public DriverControlsTest {
protected:
    void SetUp() override {
        DriverControlsTest::SetUp();
        gearUp = world.find("GearUp").get();
        // The resting place is neither the origin nor unrotated, so a shake that ended by zeroing
        // the transform instead of restoring it would be noticed.
        gearUp->transform().setPosition({3.0f, 4.0f, 5.0f});
        gearUp->transform().setRotation(engine::Transform::fromEuler({0.0f, 0.0f, 30.0f}));
        // The handler sits on an object of its own, so switching that object off cuts the shake
        // short without switching the button off.
        handler = &world.createObject("controls").addComponent<ManualGearHandler>();
        handler->gearUp = engine::ObjectHandle(*gearUp);
    }
    // How far the button is from where it was, in metres and in degrees.
    float moved() const { return glm::distance(gearUp->transform().position(), glm::vec3(3.0f, 4.0f, 5.0f)); }
    // Multiplying by the inverse of the resting rotation leaves just the turn added by the shake.
    // The angle carries no direction: 5 degrees either way reads as 5, with the axis flipped,
    // which is why the axis check below takes the absolute value.
    float turned() const {
        const glm::quat rest = engine::Transform::fromEuler({0.0f, 0.0f, 30.0f});
        return glm::degrees(glm::angle(glm::inverse(rest) * gearUp->transform().rotation()));
    }
    engine::GameObject* gearUp = nullptr;
    ManualGearHandler* handler = nullptr;
};

TEST_F(GearShakeTest, ShakesInThePlaneFadesAndPutsTheButtonBack) {
    handler->ShakeGearUP();
    ASSERT_TRUE(handler->shaking);
    float farthest = 0.0f;
    float widest = 0.0f;
    for (int f = 0; f < 40; ++f) {
        frame();
        const glm::vec3 at = gearUp->transform().position();
        ASSERT_FLOAT_EQ(at.z, 5.0f) << "a screen widget stays on its plane";
        // The reach is 0.1 m and 10 degrees; the small additions to the limits leave room for
        // float rounding.
        ASSERT_LE(moved(), 0.1f + 1e-5f);
        const glm::vec3 axis = glm::axis(glm::inverse(engine::Transform::fromEuler({0.0f, 0.0f, 30.0f})) *
                                         gearUp->transform().rotation());
        if (turned() > 1.0f) {  // the axis of a tinier turn is lost in rounding
            ASSERT_NEAR(std::abs(axis.z), 1.0f, 1e-3f) << "it turns about the screen's axis only";
        }
        ASSERT_LE(turned(), 10.0f + 1e-3f);
        // The limits above would also hold for a button that never moved, so the largest values
        // are kept to show that it did.
        farthest = std::max(farthest, moved());
        widest = std::max(widest, turned());
    }
    EXPECT_GT(farthest, 0.05f) << "it does shake";
    EXPECT_GT(widest, 5.0f);
    runFor(4.5);  // 5.5 s: the last half second of the fade
    EXPECT_TRUE(logged("Decreasing shake"));
    ASSERT_TRUE(handler->shaking);
    // The bound of 40 frames keeps a shake that never ends from hanging the test; it then fails on
    // the check after the loop.
    for (int f = 0; f < 40 && handler->shaking; ++f) {
        // With half a second left of a 3 s fade a sixth of the shake remains: 0.1 / 6 is about
        // 0.017 m and 10 / 6 about 1.7 degrees, just under the two limits.
        EXPECT_LE(moved(), 0.02f) << "faded to a sixth of the reach";
        EXPECT_LE(turned(), 2.0f);
        frame();
    }
    EXPECT_FALSE(handler->shaking);
    EXPECT_EQ(countLines("Done!"), 1);
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    // The turn gets a tolerance where the distance does not, because the angle is worked out
    // through a quaternion product and picks up rounding.
    EXPECT_NEAR(turned(), 0.0f, 1e-3f);
}

TEST_F(GearShakeTest, ASecondShakeWhileOneRunsIsRefused) {
    handler->ShakeGearUP();
    runFor(1.0);
    handler->ShakeGearUP();  // a restart would end a second later than the first shake
    runFor(4.5);
    EXPECT_TRUE(handler->shaking) << "3 s full and 3 s fading: not over at 5.5 s";
    // This makes 6.5 s since the first call: past its end at 6 s, but before the 7 s at which a
    // shake restarted by the second call would end.
    runFor(1.0);
    EXPECT_FALSE(handler->shaking) << "over about 6 s after the first call";
    EXPECT_EQ(countLines("Done!"), 1);
    EXPECT_EQ(countLines("Decreasing shake"), 1);
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    handler->ShakeGearUP();
    EXPECT_TRUE(handler->shaking) << "once over, a new shake starts";
}

// Switching the object off has to clear the shaking flag and restore the button at once, as no
// frame runs before the checks. A flag left set would make the next ShakeGearUP be refused as a
// second shake.
TEST_F(GearShakeTest, AShakeCutShortPutsTheButtonBack) {
    handler->ShakeGearUP();
    runFor(0.5);
    // Adds metres to degrees, which is good enough to tell that the button is away from its rest
    // in one way or the other.
    ASSERT_GT(moved() + turned(), 0.0f);
    handler->gameObject().setActive(false);
    EXPECT_FALSE(handler->shaking);
    EXPECT_FLOAT_EQ(moved(), 0.0f);
    EXPECT_NEAR(turned(), 0.0f, 1e-3f);
    handler->gameObject().setActive(true);
    handler->ShakeGearUP();
    EXPECT_TRUE(handler->shaking);
}

TEST_F(DriverControlsTest, BackToLobbyLeavesTheRoomAndLoadsTheLobby) {
    int lobbyLoads = 0;
    world.registerScene(0, "lobby", [&](engine::World&) { ++lobbyLoads; });
    world.createObject("RoomManager").addComponent<RoomManager>();
    // Set to something other than 0, so that the reset on the way out can be seen.
    Launcher::instance->currentLevel = 4;
    const int coins = store->readInt("score");
    int hookCalls = 0;
    ButtonInGameHandler::onBackToLobby = [&] { ++hookCalls; };
    // As the back button calls it: inside a callback, so the load comes at the callback's end.
    auto& back = world.createObject("back").addComponent<ButtonInGameHandler>();
    world.guard(&back, "onClick", [&] { back.BackToLobby(); });
    // The hook is static and its lambda refers to the local hookCalls, so it is removed before
    // that variable goes out of scope. The second way back below therefore runs without a hook.
    ButtonInGameHandler::onBackToLobby = nullptr;
    frame();  // the room manager's object goes at the end of a frame
    EXPECT_TRUE(logged("clicked"));
    EXPECT_TRUE(RoomManager::Instance.empty());
    EXPECT_EQ(lobbyLoads, 1);
    EXPECT_EQ(world.activeScene(), 0);
    EXPECT_EQ(Launcher::instance->currentLevel, 0);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(store->readInt("score"), coins) << "no coins move";
    // Again, now without a room manager: the way back does not fail on it.
    auto& again = world.createObject("back").addComponent<ButtonInGameHandler>();
    EXPECT_TRUE(world.guard(&again, "onClick", [&] { again.BackToLobby(); }));
    EXPECT_EQ(lobbyLoads, 2);
}

}  // namespace
}  // namespace game::test
