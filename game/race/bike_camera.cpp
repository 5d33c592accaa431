// The race camera. See bike_camera.h.
#include "game/race/bike_camera.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/race/drive_math.h"
#include "game/race/police_light.h"
#include "game/race/smooth_damp.h"
#include "game/ui/tachometer_scale.h"

namespace game {

engine::Handle<BikeCamera> BikeCamera::instance;

namespace {
constexpr float kRestForce = 500000.0f;   // straight up, for one physics step
constexpr float kRestCoolDown = 2.0f;     // s
constexpr float kViewTurnRate = 5.0f;     // of the way to a fixed viewpoint's rotation, per second
constexpr float kStandingSpeed = 1.0f;    // speed units; below it the motorcycle counts as standing
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Writes a whole number into a label's text; a short text stays in the string's own buffer,
// so the dashboard allocates nothing per frame.
void writeWhole(std::string& text, int value) {
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.assign(digits, written.ptr);
}

// Reverse is the gear the rider chose, or what the motorcycle does: a manual box put in
// reverse reads "R" at once; an automatic box (gear 0 serves for standing too) and a bike the
// race holds in gear 0 after the line, a false start or a crash read "R" only while they
// really roll backward along their own heading, else "N".
bool reversing(const RaceBike& bike) {
    const bool automatic = bike.settings().automaticGear;
    if (bike.currentGear != 0 || (!automatic && bike.NeutralGear)) return false;
    const bool held = bike.meFinish || bike.pelanggaran || bike.crash;
    if (!automatic && !held) return true;
    return bike.speedAlongHeading() < -kStandingSpeed;
}

void showGear(engine::Text& label, const RaceBike& bike) {
    const bool automatic = bike.settings().automaticGear;
    const int gear = bike.currentGear;
    // An automatic box has no neutral: standing still reads "N".
    const bool neutral = automatic ? bike.speed <= kStandingSpeed : bike.NeutralGear;
    if (reversing(bike)) {
        label.text.assign("R");
        label.colour = kRed;
    } else if (neutral || gear == 0) {
        label.text.assign("N");
        label.colour = kWhite;
    } else {
        writeWhole(label.text, gear);
        label.colour = kGreen;
    }
}

template <typename T> engine::Handle<T> widgetNamed(const engine::World& world, const char* name) {
    engine::GameObject* object = world.find(name).get();
    return engine::Handle<T>(object != nullptr ? object->getComponent<T>() : nullptr);
}
}  // namespace

float BikeCamera::fieldOfViewAt(float speed) { return std::clamp(speed / 10.0f + 60.0f, 60.0f, 90.0f); }

void BikeCamera::onCreate() {
    try {
        if (BikeCamera* live = instance.get(); live != nullptr && live != this) {
            gameObject().setActive(false);
        } else {
            instance = this;
            world().keepAcrossScenes(gameObject());
            world().addSceneLoadedListener([this](int) { findDashboard(); }, engine::Handle<engine::Component>(this));
        }
        findDashboard();
    } catch (const std::exception& failure) {
        engine::logError("Error load Awake bike camera ", failure.what());
    }
    syncRendering();
}

void BikeCamera::onStart() {
    try {
        if (target) adoptTarget();
    } catch (const std::exception&) {
        // A camera without its motorcycle's settings still follows it.
    }
}

void BikeCamera::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void BikeCamera::findDashboard() {
    const engine::World& scene = world();
    BikeUI.tachometerNeedle = widgetNamed<engine::Image>(scene, "Needle");
    BikeUI.barShiftGUI = widgetNamed<engine::Image>(scene, "Bar");
    BikeUI.speedText = widgetNamed<engine::Text>(scene, "Speed");
    BikeUI.GearText = widgetNamed<engine::Text>(scene, "Gear");
}

bool BikeCamera::findTarget() {
    if (target) return true;
    engine::GameObject* tagged = world().findWithTag(kPlayerMotorTag).get();
    if (tagged == nullptr) return false;
    // The template's parts may carry the tag too; the motorcycle is the controller's object.
    const RaceBike* bike = tagged->getComponentInParent<RaceBike>();
    target = bike != nullptr ? engine::ObjectHandle(bike->gameObject()) : engine::ObjectHandle(*tagged);
    return true;
}

void BikeCamera::readTarget() {
    engine::GameObject* motorcycle = target.get();
    bikeScript = engine::Handle<RaceBike>(motorcycle != nullptr ? motorcycle->getComponent<RaceBike>() : nullptr);
    targetBody = engine::Handle<engine::RigidBody>(motorcycle != nullptr ? motorcycle->getComponent<engine::RigidBody>()
                                                                         : nullptr);
}

void BikeCamera::adoptTarget() {
    adopted_ = target;
    yVelocity = 0.0f;
    readTarget();
    const RaceBike* bike = bikeScript.get();
    if (bike == nullptr) return;
    cameraSwitchView = bike->settings().cameraSwitchView;
    BikerMan = bike->settings().bikerMan;
    if (bike->settings().automaticGear) hideGearControls();
}

// The gear buttons and the gear display exist only for a manual gearbox.
void BikeCamera::hideGearControls() {
    if (engine::Text* gear = BikeUI.GearText.get()) gear->transform().setLocalScale(glm::vec3(0.0f));
    for (const char* name : {"GearUp", "GearDown"}) {
        if (engine::GameObject* button = world().find(name).get()) button->setActive(false);
    }
}

// A button pressed before the camera's first frame still finds the motorcycle. The drag
// race's buttons drive a drag controller; a road motorcycle has its own buttons.
BikeControl& BikeCamera::followed() {
    if (!bikeScript) {
        findTarget();
        readTarget();
    }
    auto* bike = dynamic_cast<BikeControl*>(bikeScript.get());
    if (bike == nullptr) throw std::runtime_error("the race camera follows no drag motorcycle");
    return *bike;
}

void BikeCamera::BikeAccelForward(float amount) {
    engine::logInfo("BikeAccelForward ", amount);
    followed().accelFwd = amount;
}

void BikeCamera::DisableCamera() {
    cameraOn = false;
    syncRendering();
}

void BikeCamera::EnableCamera() {
    cameraOn = true;
    syncRendering();
}

void BikeCamera::syncRendering() {
    engine::Camera* view = getComponent<engine::Camera>();
    if (view == nullptr) return;
    const bool on = cameraOn && !target.empty();
    if (view->enabled() != on) view->setEnabled(on);
}

void BikeCamera::CameraSwitch() {
    ++Switch;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
    engine::logInfo("swtich ", Switch);
}

void BikeCamera::RestBike() {
    if (restTime != 0.0f) return;
    engine::RigidBody* body = targetBody.get();
    if (body == nullptr) return;
    body->addForce({0.0f, kRestForce, 0.0f});
    body->setRotation(engine::Transform::fromEuler({0.0f, transform().eulerAngles().y, 0.0f}));
    restTime = kRestCoolDown;
}

void BikeCamera::PoliceLightSwitch() {
    const engine::GameObject* motorcycle = target.get();
    PoliceLight* lights = motorcycle != nullptr ? motorcycle->getComponentInChildren<PoliceLight>() : nullptr;
    if (lights == nullptr) return;
    PLValue = PLValue == 0 ? 1 : 0;
    lights->activeLight = PLValue == 1;
}

void BikeCamera::ShowBikeUI() {
    const RaceBike* bike = bikeScript.get();
    if (bike == nullptr) return;
    gearst = bike->currentGear;
    if (engine::Text* speedText = BikeUI.speedText.get()) writeWhole(speedText->text, static_cast<int>(bike->speed));
    if (engine::Text* gearText = BikeUI.GearText.get()) showGear(*gearText, *bike);
    // 700 rpm (idle) reads -140, 3500 rpm 0; the needle stops at 90 from 5300 rpm on.
    thisAngle = needleAngle(bike->motorRPM);
    if (engine::Image* needle = BikeUI.tachometerNeedle.get()) {
        needle->transform().setRotation(glm::angleAxis(glm::radians(-thisAngle), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    if (engine::Image* bar = BikeUI.barShiftGUI.get()) bar->transform().setLocalScale({bike->powerShift / 100.0f, 1.0f, 1.0f});
}

void BikeCamera::onLateUpdate() {
    const bool following = findTarget();
    syncRendering();
    if (!following) return;
    if (!(target == adopted_)) adoptTarget();
    readTarget();
    const engine::GameObject& motorcycle = *target;
    const float dt = world().time().deltaTime;

    const engine::Input* input = engine::findInput(world());
    if (input != nullptr) {
        if (input->keyPressed(engine::Key::G)) RestBike();
        if (input->keyPressed(engine::Key::R)) world().loadScene(world().activeScene());
        if (input->keyPressed(engine::Key::E)) PoliceLightSwitch();
    }
    restTime = drive::moveToward(restTime, 0.0f, dt);
    ShowBikeUI();
    const RaceBike* bike = bikeScript.get();
    if (bike != nullptr) {
        if (engine::Camera* view = getComponent<engine::Camera>()) view->fieldOfView = fieldOfViewAt(bike->speed);
    }
    if (input != nullptr && input->keyPressed(engine::Key::C)) CameraSwitch();

    if (bike != nullptr && bike->crash) {
        watchRider();
        return;
    }
    // A viewpoint the motorcycle does not have (or lost) shows the chase view.
    const std::size_t view = static_cast<std::size_t>(std::max(Switch, 0));
    const engine::GameObject* viewpoint =
        view >= 1 && view <= cameraSwitchView.size() ? cameraSwitchView[view - 1].get() : nullptr;
    if (viewpoint != nullptr) {
        fixedView(*viewpoint, dt);
    } else {
        chase(motorcycle, dt);
    }
}

// The rider lies on the road: the camera stays put and turns to him.
void BikeCamera::watchRider() {
    if (const engine::GameObject* rider = BikerMan.get()) transform().lookAt(rider->transform().position());
}

void BikeCamera::chase(const engine::GameObject& motorcycle, float dt) {
    engine::Transform& own = transform();
    const float yaw =
        smoothDampAngle(own.eulerAngles().y, motorcycle.transform().eulerAngles().y, yVelocity, smooth, dt);
    own.setEulerAngles({Angle, yaw, 0.0f});
    const glm::vec3 back = own.rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 pivot = motorcycle.transform().position() + glm::vec3(0.0f, height, 0.0f);
    float reach = distance;
    if (lineOfSightMask != 0) {
        if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world())) {
            // The motorcycle itself never blocks the view of itself.
            if (const auto hit = physics->raycast(pivot, back, distance, lineOfSightMask, false, targetBody.get())) {
                reach = hit->distance;
            }
        }
    }
    own.setPosition(pivot + back * reach);
}

void BikeCamera::fixedView(const engine::GameObject& view, float dt) {
    engine::Transform& own = transform();
    own.setPosition(view.transform().position());
    own.setRotation(glm::slerp(own.rotation(), view.transform().rotation(), std::min(kViewTurnRate * dt, 1.0f)));
}

}  // namespace game
