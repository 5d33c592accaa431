// Motorcycle templates and the drag arena. See bike_templates.h.
#include "game/content/bike_templates.h"

#include <array>

#include "engine/anim/animator.h"
#include "engine/anim/rider_pose.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/match/room_manager.h"
#include "game/race/bike_animation.h"
#include "game/race/bike_control.h"
#include "game/race/race_cameras.h"
#include "game/race/race_display.h"
#include "game/race/race_watch.h"

namespace game {

namespace {

// First tuning figures per model (CB 100 slowest, Ninja R Modif fastest); the wheel weight is
// what a real wheel's spin inertia asks for, far below the controller's record default.
const std::array<BikeModel, 4> kModels = {{
    {"MotorBeat_backup", "MotorBeat_backup_bot", "beat", 130.0f, 120.0f, 12.0f, 1.6f},
    {"cb_100_player", "cb_100_bot", "cb100", 140.0f, 105.0f, 12.0f, 1.5f},
    {"metic_modif_player", "metic_modif_bot", "metic", 128.0f, 135.0f, 12.0f, 1.7f},
    {"Ninja_Modif_player", "Ninja_Modif_bot", "ninja", 160.0f, 160.0f, 14.0f, 1.9f},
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
    bike.bikeSetting.stiffness = model.stiffness;
    bike.bikeSetting.shiftCentre = {0.0f, -0.2f, 0.0f};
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
        add("PhotonPrefabs/resmi/Resmi_" + bot, true);
    }
}

void buildDragArena(engine::World& world) {
    engine::GameObject& strip = world.createObject("strip");
    auto& road = strip.addComponent<engine::MeshCollider>();
    road.vertices = {{-120.0f, 0.0f, -30.0f}, {420.0f, 0.0f, -30.0f}, {-120.0f, 0.0f, 20.0f}, {420.0f, 0.0f, 20.0f}};
    road.indices = {0, 2, 1, 1, 2, 3};
    engine::GameObject& finish = world.createObject("finish");
    finish.transform().setPosition({288.7f, 1.0f, -5.0f});
    auto& line = finish.addComponent<engine::BoxCollider>();
    line.size = {0.2f, 2.0f, 50.0f};
    line.isTrigger = true;
    engine::GameObject& rig = world.createObject("lights");
    rig.addComponent<LampuController>();
    for (const char* name : {"1", "2", "3"}) world.createObject(name, &rig);
    world.createObject("RoomManager").addComponent<RoomManager>();
    world.createObject("TimeCounter").addComponent<TimeCounter>();
    world.createObject("afterGame").addComponent<afterGameHandler>();
    world.createObject("preview").addComponent<CameraPreview>();
    world.createObject("camera").addComponent<BikeCamera>();
    world.createObject("result").addComponent<AlertResultRace>();
    world.createObject("watch").addComponent<UnfinishWatcher>();
}

}  // namespace game
