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
#include "game/race/bike_animation.h"
#include "game/race/bike_control.h"
#include "game/street/car_ai_driver_resmi.h"

namespace game {

namespace {

// The drive feel of each catalogue model. Measured time slips are in docs/tuning.md.
//
// What decides a drag run in this model: the rear tyre spins whenever the engine's torque,
// which builds up to ten times its base, beats the tyre's grip, and a spinning tyre pushes far
// less than a gripping one. So the grip (`stiffness`, raised by every GOOD shift, halved by
// every other manual shift) sets the pace off the line and through the low gears, and the
// engine's power only counts once the tyre grips, in the upper gears. Powers are set so that
// the tyre holds there; the boost of a lucky balloon doubles the power for its five seconds.
//
//   power    bikePower: torque scale of the engine (base torque = gear ratio × power ×
//            efficiency at the engine speed)
//   boost    shiftPower: the power while a balloon's boost runs
//   mass     kg, rider included; the wheels' spin inertia is `wheel` kg
//   grip     stiffness: the tyres' friction stiffness base
const std::array<BikeModel, 4> kModels = {{
    //  player template        bot template              stat suffix  mass    power  boost   wheel  grip
    // Beat Original: a light automatic scooter, quick off the line, short of top end.
    {"MotorBeat_backup", "MotorBeat_backup_bot", "beat", 130.0f, 7.2f, 14.4f, 12.0f, 1.6f},
    // CB 100: an old commuter, heavy and weak: the slowest.
    {"cb_100_player", "cb_100_bot", "cb100", 140.0f, 6.5f, 13.0f, 12.0f, 1.4f},
    // Metic Modif: a tuned scooter on sticky tyres.
    {"metic_modif_player", "metic_modif_bot", "metic", 128.0f, 8.5f, 17.0f, 12.0f, 1.9f},
    // Ninja R Modif: the two-stroke sports bike, the strongest and the grippiest: the fastest,
    // and the bot's mount.
    {"Ninja_Modif_player", "Ninja_Modif_bot", "ninja", 160.0f, 11.0f, 22.0f, 14.0f, 2.3f},
}};

engine::GameObject& part(engine::World& world, const char* name, engine::GameObject& parent, glm::vec3 at) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    return object;
}

engine::GameObject& buildMotorcycle(engine::World& world, const BikeModel& model, bool bot, const std::string& name) {
    engine::GameObject& root = world.createObject(name);
    root.setTag(bot ? "bot" : "playermotor");
    engine::GameObject& chassis = part(world, "chassis", root, {0.0f, 0.35f, 0.0f});
    chassis.setTag(root.tag());
    chassis.addComponent<engine::BoxCollider>().size = {0.3f, 0.35f, 1.3f};
    engine::GameObject& body = part(world, "MainBody", root, {0.0f, 0.0f, 0.0f});
    auto& rigid = root.addComponent<engine::RigidBody>();
    rigid.setMass(model.mass);
    auto& bike = root.addComponent<BikeControl>();
    bike.thisIsBot = bot;
    bike.motor_type = model.motorType;
    bike.activeControl = true;
    bike.controlMode = ControlMode::touch;
    bike.bikeSetting.automaticGear = bot;
    bike.bikeSetting.bikePower = model.power;
    bike.bikeSetting.shiftPower = model.boostPower;
    bike.bikeSetting.stiffness = model.stiffness;
    bike.bikeSetting.shiftCentre = {0.0f, -0.6f, 0.0f};
    bike.bikeSetting.MainBody = engine::ObjectHandle(body);
    bike.bikeWheels.setting.Weight = model.wheelWeight;
    bike.bikeWheels.wheels.wheelFront = engine::ObjectHandle(part(world, "wheelFront", body, {0.0f, -0.05f, 0.65f}));
    bike.bikeWheels.wheels.wheelBack = engine::ObjectHandle(part(world, "wheelBack", body, {0.0f, -0.05f, -0.65f}));
    bike.bikeWheels.wheels.AxleFront = engine::ObjectHandle(part(world, "AxleFront", body, {0.0f, -0.05f, 0.6f}));
    bike.bikeWheels.wheels.AxleBack = engine::ObjectHandle(part(world, "AxleBack", body, {0.0f, -0.05f, -0.6f}));
    engine::GameObject& rider = part(world, "rider", body, {0.0f, 0.6f, -0.1f});
    engine::addRiderStates(rider.addComponent<engine::Animator>());
    auto& animation = root.addComponent<BikeAnimation>();
    animation.myBike = engine::ObjectHandle(root);
    animation.player = engine::ObjectHandle(rider);
    animation.eventPoint = engine::ObjectHandle(part(world, "eventPoint", root, {0.0f, 0.4f, 0.95f}));
    // The handlebar turns with the front wheel's steering; the hands' IK points sit on it.
    bike.bikeSetting.bikeSteer = engine::ObjectHandle(part(world, "handlebar", body, {0.0f, 0.55f, 0.5f}));
    addBikeParts(world, root, body, rider, bike, animation);
    addBikeLook(world, root, body, model.motorType, bot);
    if (bot && name.rfind("Resmi_", 0) == 0) root.addComponent<CarAIDriverResmi>();
    return root;
}

}  // namespace

const BikeModel& bikeModel(int index) { return kModels[static_cast<std::size_t>(std::clamp(index, 0, 3))]; }

void registerBikeTemplates(engine::World& world) {
    for (const BikeModel& model : kModels) {
        const std::string player = model.playerName;
        const std::string bot = model.botName;
        auto add = [&world, &model](const std::string& path, bool isBot) {
            world.registerTemplate(path, [&model, isBot, path](engine::World& w) -> engine::GameObject& {
                return buildMotorcycle(w, model, isBot, path.substr(path.rfind('/') + 1));
            });
        };
        add("PhotonPrefabs/" + player, false);
        add("PhotonPrefabs/" + bot, true);
        add("PhotonPrefabs/resmi/" + bot, true);
        add("PhotonPrefabs/resmi/Resmi_" + player, false);
        add("PhotonPrefabs/resmi/Resmi_" + bot, true);  // with the official race's lane driver
    }
}

}  // namespace game
