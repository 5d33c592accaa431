// Motorcycle templates. See bike_templates.h.
#include "game/content/bike_templates.h"

#include <array>

#include "engine/anim/animator.h"
#include "engine/anim/rider_pose.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/content/bike_look.h"
#include "game/content/bike_parts.h"
#include "game/content/weapons.h"
#include "game/garage/body_init.h"
#include "game/garage/velg_init.h"
#include "game/match/motor_templates.h"
#include "game/minigames/gun_arming.h"
#include "game/race/bike_animation.h"
#include "game/race/bike_control.h"
#include "game/race/motor_tuning.h"
#include "game/profile/race_mode.h"
#include "game/street/bike_control_road.h"
#include "game/street/car_ai_driver_resmi.h"
#include "game/street/car_driver_ai_road_race.h"
#include "game/street/road_rider_controls.h"

namespace game {

namespace {

// The template names and the ride of each catalogue model, by motorcycle index.
BikeModel modelAt(int index) {
    // The model keeps pointers into the name table and the tuning record instead of copies, so
    // both have to live as long as kModels does. The index is not checked here; the only callers
    // are the fixed calls just below.
    const MotorTemplates& names = kMotorTemplates[static_cast<std::size_t>(index)];
    const MotorTuning& tuning = motorTuning(index);
    return {names.player, names.bot, tuning.motorType, &tuning};
}
static_assert(kMotorTemplates.size() == kMotorCount, "one template pair per catalogue model");
// The entries are written out by hand. If the catalogue grows, add the next modelAt call here:
// std::array would fill a missing entry with null pointers and still compile, and the builders
// dereference the tuning pointer without a check.
const std::array<BikeModel, kMotorCount> kModels = {{modelAt(0), modelAt(1), modelAt(2), modelAt(3)}};

// The record into the controller's settings and the wheels' settings.
void applyTuning(const MotorTuning& tuning, BikeSetting& setting, WheelSetting& wheels) {
    setting.maxWheelie = tuning.maxWheelie;
    setting.speedWheelie = tuning.speedWheelie;
    setting.slipBrake = tuning.slipBrake;
    setting.springs = tuning.springs;
    setting.dampers = tuning.dampers;
    setting.bikePower = tuning.bikePower;
    setting.shiftPower = tuning.shiftPower;
    setting.brakePower = tuning.brakePower;
    setting.shiftCentre = tuning.shiftCentre;
    setting.maxSteerAngle = tuning.maxSteerAngle;
    setting.maxTurn = tuning.maxTurn;
    setting.shiftDownRPM = tuning.shiftDownRPM;
    setting.shiftUpRPM = tuning.shiftUpRPM;
    setting.idleRPM = tuning.idleRPM;
    setting.stiffness = tuning.stiffness;
    // The gear ratios are copied, so each motorcycle owns its list and a change to one does not
    // reach the shared record.
    setting.gears.assign(tuning.gears.begin(), tuning.gears.end());
    setting.LimitBackwardSpeed = tuning.LimitBackwardSpeed;
    setting.LimitForwardSpeed = tuning.LimitForwardSpeed;
    // One wheel setting serves both wheels, so front and back share radius, weight and suspension
    // travel.
    wheels.Radius = tuning.wheelRadius;
    wheels.Weight = tuning.wheelWeight;
    wheels.Distance = tuning.suspensionDistance;
}

engine::GameObject& part(engine::World& world, const char* name, engine::GameObject& parent, glm::vec3 at) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    return object;
}

// The parts every motorcycle template has, whichever controller drives it: the root (tagged
// "playermotor" or "bot") with its chassis collider and rigid body, and the visible body
// ("MainBody") that carries the wheels, axles, handlebar and the rider figure.
struct Frame {
    engine::GameObject& root;
    engine::GameObject& body;
};

// Builds the part both controllers share. The collider sits on the chassis child while the rigid
// body sits on the root, and the visible body stays free of physics.
Frame buildFrame(engine::World& world, const BikeModel& model, bool bot, const std::string& name) {
    engine::GameObject& root = world.createObject(name);
    root.setTag(bot ? "bot" : "playermotor");
    engine::GameObject& chassis = part(world, "chassis", root, {0.0f, 0.35f, 0.0f});
    // Copied from the root, so the root's tag has to be set first.
    chassis.setTag(root.tag());
    // Centred at y 0.35 with height 0.35, the box spans 0.175 to 0.525. The ragdoll is laid out
    // around it: the rider's origin is at 0.6, so the underside of the hips is at 0.6 + 0.06 -
    // 0.08 = 0.58, just clear of the top. Enlarging or raising the box means checking the limbs in
    // addLimbs again.
    chassis.addComponent<engine::BoxCollider>().size = {0.3f, 0.35f, 1.3f};
    engine::GameObject& body = part(world, "MainBody", root, {0.0f, 0.0f, 0.0f});
    root.addComponent<engine::RigidBody>().setMass(model.tuning->mass);
    return {root, body};
}

// The controller's settings from the model and its parts under the body.
template <typename Controller> void mountController(engine::World& world, Controller& bike, const BikeModel& model, bool bot,
                                                    engine::GameObject& body) {
    // Works for either controller because both have fields of these names. It has to run before
    // dress, since the look is hung on the wheels made here.
    bike.thisIsBot = bot;
    bike.motor_type = model.motorType;
    bike.activeControl = true;
    bike.controlMode = ControlMode::touch;
    // Only bots shift by themselves; the player changes gear by hand.
    bike.bikeSetting.automaticGear = bot;
    applyTuning(*model.tuning, bike.bikeSetting, bike.bikeWheels.setting);
    bike.bikeSetting.MainBody = engine::ObjectHandle(body);
    // Wheels and axles are siblings under the body, so moving an axle does not carry its wheel
    // along. The wheels stand 0.65 ahead and behind, a wheelbase of 1.3.
    bike.bikeWheels.wheels.wheelFront = engine::ObjectHandle(part(world, "wheelFront", body, {0.0f, -0.05f, 0.65f}));
    bike.bikeWheels.wheels.wheelBack = engine::ObjectHandle(part(world, "wheelBack", body, {0.0f, -0.05f, -0.65f}));
    bike.bikeWheels.wheels.AxleFront = engine::ObjectHandle(part(world, "AxleFront", body, {0.0f, -0.05f, 0.6f}));
    bike.bikeWheels.wheels.AxleBack = engine::ObjectHandle(part(world, "AxleBack", body, {0.0f, -0.05f, -0.6f}));
}

engine::GameObject& addRider(engine::World& world, engine::GameObject& body) {
    // This origin is the seat, and the limbs added later are placed relative to it. Moving it
    // moves the whole ragdoll against the chassis box.
    engine::GameObject& rider = part(world, "rider", body, {0.0f, 0.6f, -0.1f});
    engine::addRiderStates(rider.addComponent<engine::Animator>());
    return rider;
}

// The handlebar turns with the front wheel's steering; the hands' IK points sit on it.
void addHandlebar(engine::World& world, BikeSetting& setting, engine::GameObject& body) {
    // Has to run before addBikeParts, which reads this handle to hang the hand points on the bar.
    // Left empty, the grips would stay on the body and the hands would not follow the steering.
    setting.bikeSteer = engine::ObjectHandle(part(world, "handlebar", body, {0.0f, 0.55f, 0.5f}));
}

// The look, the profile's skin and rim colour (a bot's stay the defaults).
void dress(engine::World& world, engine::GameObject& root, engine::GameObject& body, const BikeModel& model, bool bot) {
    // Needs the limbs and brake light from addBikeParts, so dress comes after it in both builders.
    addBikeLook(world, root, body, model.motorType, bot);
    root.addComponent<body_init>().target = engine::ObjectHandle(root);
    root.addComponent<Velg_init_Back>().target = engine::ObjectHandle(root);
    root.addComponent<Velg_init_Front>().target = engine::ObjectHandle(root);
}

}  // namespace

// The order matters: the controller is mounted first, then the rider, animation and handlebar
// exist before addBikeParts links them, and the look comes after the parts it covers.
engine::GameObject& buildDragMotorcycle(engine::World& world, const BikeModel& model, bool bot, const std::string& name) {
    const Frame frame = buildFrame(world, model, bot, name);
    auto& bike = frame.root.addComponent<BikeControl>();
    mountController(world, bike, model, bot, frame.body);
    engine::GameObject& rider = addRider(world, frame.body);
    auto& animation = frame.root.addComponent<BikeAnimation>();
    animation.myBike = engine::ObjectHandle(frame.root);
    animation.player = engine::ObjectHandle(rider);
    animation.eventPoint = engine::ObjectHandle(part(world, "eventPoint", frame.root, {0.0f, 0.4f, 0.95f}));
    addHandlebar(world, bike.bikeSetting, frame.body);
    // addBikeParts writes the speed lines' handle straight into the controller. Passing the
    // animation also gives the rider its hand and foot points and a ragdoll whose bodies stay
    // enabled, ready to wake in a crash.
    addBikeParts(world, frame.root, frame.body, rider, bike, bike.bikeSetting, {&bike.SpeedLines, &animation});
    dress(world, frame.root, frame.body, model, bot);
    // Asked when the motorcycle is built, not when its template is registered, so the answer is
    // the one current at that moment.
    if (!bot && raceArmsGun()) addGun(world, frame.root, frame.body, bike);
    return frame.root;
}

engine::GameObject& buildRoadMotorcycle(engine::World& world, const BikeModel& model, bool bot, const std::string& name) {
    const Frame frame = buildFrame(world, model, bot, name);
    auto& bike = frame.root.addComponent<BikeControlRoad>();
    mountController(world, bike, model, bot, frame.body);
    // Has to follow mountController, which has just written the tuning record's value here.
    bike.bikeSetting.shiftPower = RoadBikeSetting{}.shiftPower;  // the road's own, never read
    if (!bot) frame.root.addComponent<RoadRiderControls>();
    engine::GameObject& rider = addRider(world, frame.body);
    addHandlebar(world, bike.bikeSetting, frame.body);
    // With neither speed lines nor animation, the limbs' rigid bodies start disabled and no hand
    // or foot points or crash sound are made.
    addBikeParts(world, frame.root, frame.body, rider, bike, bike.bikeSetting, {});
    dress(world, frame.root, frame.body, model, bot);
    return frame.root;
}

namespace {

// A template path's object name: what follows its last "/".
std::string objectName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

const BikeModel& bikeModel(int index) {
    // Out-of-range indices fall to the nearest model: -1 gives the first, 7 the last.
    return kModels[static_cast<std::size_t>(std::clamp(index, 0, kMotorCount - 1))];
}

void registerBikeTemplates(engine::World& world) {
    // Registers seven templates per model. The builders keep a reference to the model after the
    // loop ends, which holds because kModels lives for the whole program.
    for (const BikeModel& model : kModels) {
        const std::string player = model.playerName;
        const std::string bot = model.botName;
        auto add = [&world, &model](const std::string& path, bool isBot) {
            // The path and the bot flag are captured by value, since add's parameters are gone by
            // the time the builder runs.
            world.registerTemplate(path, [&model, isBot, path](engine::World& w) -> engine::GameObject& {
                return buildDragMotorcycle(w, model, isBot, objectName(path));
            });
        };
        add("PhotonPrefabs/" + player, false);
        add("PhotonPrefabs/" + bot, true);
        add("PhotonPrefabs/resmi/" + bot, true);
        add("PhotonPrefabs/resmi/Resmi_" + player, false);
        // The official race's bot keeps to its lane point with its lane keeper.
        const std::string officialBot = "PhotonPrefabs/resmi/Resmi_" + bot;
        world.registerTemplate(officialBot, [&model, name = objectName(officialBot)](engine::World& w) -> engine::GameObject& {
            engine::GameObject& rider = buildDragMotorcycle(w, model, true, name);
            // The builder returns the motorcycle's root, so the lane driver sits beside the
            // BikeControl on the same object.
            rider.addComponent<CarAIDriverResmi>();
            return rider;
        });
        // The street race's: the player on the road controller, the bots on the drag
        // controller, which the road AI steers.
        const Lineup& street = raceModeRow("streetrace").lineup;
        // The folder is joined directly to the name, so any slash between them has to be part of
        // the folder text.
        const std::string streetPlayer = std::string(street.playerFolder) + player;
        const std::string streetBot = std::string(street.botFolder) + bot;
        world.registerTemplate(streetPlayer, [&model, name = objectName(streetPlayer)](engine::World& w) -> engine::GameObject& {
            return buildRoadMotorcycle(w, model, false, name);
        });
        world.registerTemplate(streetBot, [&model, name = objectName(streetBot)](engine::World& w) -> engine::GameObject& {
            engine::GameObject& rider = buildDragMotorcycle(w, model, true, name);
            rider.addComponent<CarDriverAIRoadRace>();
            return rider;
        });
    }
}

}  // namespace game
