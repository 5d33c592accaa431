// The race scene's on-screen driving controls. See driver_controls.h.
#include "game/race/driver_controls.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"
#include "game/race/bike_camera.h"

namespace game {

engine::Handle<ManualGearHandler> ManualGearHandler::instance;
std::function<void()> ButtonInGameHandler::onBackToLobby;

namespace {
constexpr float kShakeReach = 0.1f;   // the farthest a shaken button moves, m
constexpr float kShakeAngle = 10.0f;  // and turns, degrees

// The race camera the buttons talk through; throws EmptyHandle when there is none.
BikeCamera& raceCamera() { return *BikeCamera::instance; }

// Rejection sampling: points are drawn from the cube of side 2 until one falls inside the unit
// ball, which keeps the spread even in every direction. For example (0.9, 0.9, 0) has a squared
// length of 1.62 and is drawn again, while (0.5, 0.5, 0.5) gives 0.75 and is returned.
glm::vec3 insideUnitSphere(engine::Random& random) {
    for (;;) {
        const glm::vec3 point{random.floatRange(-1.0f, 1.0f), random.floatRange(-1.0f, 1.0f),
                              random.floatRange(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}
}  // namespace

// ---- ClickExample ----

void ClickExample::onCreate() {
    auto* button = getComponent<engine::Button>();
    if (button == nullptr) {
        engine::logWarning("ClickExample on '", gameObject().name(), "': no button to listen to");
        return;
    }
    // The listeners hold a handle, not a bare `this`, and look the component up at each event, so
    // an event that comes after the component has gone does nothing.
    const engine::Handle<ClickExample> self(this);
    downListener_ = button->onPointerDown.add([self] {
        if (ClickExample* click = self.get()) click->OnPointerDown();
    });
    upListener_ = button->onPointerUp.add([self] {
        if (ClickExample* click = self.get()) click->OnPointerUp();
    });
}

// The ids stored at creation take off just this component's two listeners; other listeners of the
// button stay.
void ClickExample::onDestroy() {
    if (auto* button = getComponent<engine::Button>()) {
        button->onPointerDown.remove(downListener_);
        button->onPointerUp.remove(upListener_);
    }
}

// Names match exactly, case included. The camera is looked up only inside a matching branch, so an
// unknown name is logged without needing one. Where the log line precedes the call, as for
// "Accel", it appears even if the lookup throws; where it follows, as for "GearUp", it shows that
// the call returned.
void ClickExample::OnPointerDown() {
    const std::string& name = gameObject().name();
    if (name == "Accel") {
        engine::logInfo("Accel click");
        raceCamera().GasMotor();
    } else if (name == "Brake") {
        raceCamera().BikeAccelBack(-1.0f);
    } else if (name == "HandBrake") {
        raceCamera().BikeHandBrake(true);
    } else if (name == "GearUp") {
        raceCamera().GearUp();
        engine::logInfo("GearUp");
    } else if (name == "GearDown") {
        raceCamera().GearDown();
    } else if (name == "Right") {
        engine::logInfo("Right");
        raceCamera().Steer(1.0f);
    } else if (name == "Left") {
        raceCamera().Steer(-1.0f);
        engine::logInfo("Left");
    } else if (name == "fire") {
        raceCamera().Fire();
        engine::logInfo("fire");
    } else {
        engine::logInfo("Unknow Button OnPointerDown ", name);
    }
}

// Undoes what a held button set in OnPointerDown: throttle, brake, hand brake, steering and fire.
// The gear names need their empty branch, or each release would be logged as an unknown button.
void ClickExample::OnPointerUp() {
    const std::string& name = gameObject().name();
    if (name == "Accel") {
        raceCamera().UnGasMotor();
    } else if (name == "Brake") {
        raceCamera().BikeAccelBack(0.0f);
    } else if (name == "HandBrake") {
        raceCamera().BikeHandBrake(false);
    } else if (name == "GearUp" || name == "GearDown") {
        // A gear changes on the press.
    } else if (name == "Right") {
        engine::logInfo("Right");
        // Steering is one shared target, so either release centres it: press Left (-1), press
        // Right (1), let go of Left, and the target is 0 with Right still held.
        raceCamera().Steer(0.0f);
    } else if (name == "Left") {
        raceCamera().Steer(0.0f);
        engine::logInfo("Left");
    } else if (name == "fire") {
        raceCamera().StopFire();
        engine::logInfo("fire");
    } else {
        engine::logInfo("Unknow Button OnPointerUp ", name);
    }
}

void ClickExample::TaskOnClick() { engine::logInfo("You have clicked the button!"); }

// ---- ManualGearHandler ----

void ManualGearHandler::onCreate() {
    if (instance.empty()) instance = this;
}

void ManualGearHandler::onDisable() { restoreShaken(); }

void ManualGearHandler::onDestroy() {
    // Only the registered handler clears the slot, so destroying a later one leaves the first
    // registered.
    if (instance.get() == this) instance.reset();
}

void ManualGearHandler::ShakeGearUP() { shakeObject(gearUp, 15.0f, 3.0f, true); }

void ManualGearHandler::shakeObject(engine::ObjectHandle object, float shakeDuration, float decreasePoint,
                                    bool objectIs2D) {
    if (shaking) return;
    // Raised before the routine starts, so a second call is turned away from this moment on; the
    // routine or restoreShaken() lowers it.
    shaking = true;
    startRoutine("shakeObject", shake(object, shakeDuration, decreasePoint, objectIs2D));
}

// The parameters are taken by value because the routine outlives the call that started it. The
// object may be destroyed while the routine waits for a frame, so its handle is resolved again
// after each wait.
engine::Routine ManualGearHandler::shake(engine::ObjectHandle object, float totalShakeDuration, float decreasePoint,
                                         bool objectIs2D) {
    if (decreasePoint >= totalShakeDuration) {
        engine::logError("decreasePoint must be less than totalShakeDuration...Exiting");
        co_return;
    }
    engine::GameObject* moved = object.get();
    if (moved == nullptr) {
        // restoreShaken() would return early here, as shakeUnderWay_ is not yet set, so the flag
        // is lowered by hand.
        shaking = false;  // nothing to shake
        co_return;
    }
    shaken_ = object;
    shakeUnderWay_ = true;
    // The pose is saved once, before the first jiggle; each jiggle is measured from it, so the
    // offsets never add up to a drift.
    shakenPosition_ = moved->transform().position();
    shakenRotation_ = moved->transform().rotation();
    float counter = 0.0f;
    // Full shake; it turns into the fade at `decreasePoint`, `totalShakeDuration` only caps it.
    while (counter < totalShakeDuration) {
        counter += world().time().deltaTime;
        jiggle(moved->transform(), kShakeReach, kShakeAngle, objectIs2D);
        co_await engine::nextFrame();
        moved = object.get();
        if (moved == nullptr) break;
        if (counter >= decreasePoint) {
            engine::logInfo("Decreasing shake");
            // The fade reuses the counter and must start from zero: left at 3 s or more, it would
            // begin fully faded.
            counter = 0.0f;
            break;
        }
    }
    while (moved != nullptr && counter <= decreasePoint) {
        counter += world().time().deltaTime;
        // With a `decreasePoint` of 3 s, 1.5 s into the fade gives 0.5, so a reach of 0.05 m and 5
        // degrees. The last step may pass 3 s, and the clamp then keeps the amplitude from going
        // negative.
        const float faded = std::clamp(counter / decreasePoint, 0.0f, 1.0f);
        const float amplitude = kShakeReach - kShakeReach * faded;
        engine::logInfo("Decrease Value: ", amplitude);
        jiggle(moved->transform(), amplitude, kShakeAngle - kShakeAngle * faded, objectIs2D);
        co_await engine::nextFrame();
        moved = object.get();
    }
    restoreShaken();
    engine::logInfo("Done!");
}

void ManualGearHandler::jiggle(engine::Transform& moved, float amplitude, float maxAngle, bool objectIs2D) {
    engine::Random& random = world().random();
    glm::vec3 at = shakenPosition_ + insideUnitSphere(random) * amplitude;
    if (objectIs2D) at.z = shakenPosition_.z;  // a screen widget stays on its plane
    const glm::vec3 axis = objectIs2D ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(glm::vec3(1.0f));
    const float angle = random.floatRange(-maxAngle, maxAngle);
    moved.setPosition(at);
    // The random turn multiplies the saved rotation from the right, so it is made about the
    // object's own axes.
    moved.setRotation(shakenRotation_ * glm::angleAxis(glm::radians(angle), axis));
}

// Called at the end of a shake and from onDisable(); whichever comes second finds shakeUnderWay_
// lowered and leaves the pose alone. If the object is gone, the state is still cleared, so a new
// shake can start.
void ManualGearHandler::restoreShaken() {
    if (!shakeUnderWay_) return;  // a refused shake keeps its flag
    if (engine::GameObject* moved = shaken_.get()) {
        moved->transform().setPosition(shakenPosition_);
        moved->transform().setRotation(shakenRotation_);
    }
    shaken_.reset();
    shakeUnderWay_ = false;
    shaking = false;
}

// ---- audioButton ----

void audioButton::PlaySoundGas() {
    if (engine::AudioSource* sound = soundGas.get()) {
        sound->play();
    } else {
        engine::logInfo("soundGas null");
    }
}

// ---- ButtonInGameHandler ----

void ButtonInGameHandler::BackToLobby() {
    engine::logInfo("clicked");
    // A win decided before its alert is paid on the way out, not lost with the scene.
    settleDecidedWin();
    try {
        (*RoomManager::Instance).DestroyMe();
    } catch (const std::exception&) {
        // No room manager: nothing to leave behind.
    }
    world().loadScene(kLobbySceneNumber);
    // Keeps the launcher's level number in step with the scene just requested; the launcher is
    // optional.
    if (Launcher* launcher = Launcher::instance.get()) launcher->currentLevel = kLobbySceneNumber;
    // Tested first because calling an empty std::function throws.
    if (onBackToLobby) onBackToLobby();
}

}  // namespace game
