// A road motorcycle laid out as a street template lays one out: body, wheels, axles, then the
// controller (`BikeControlRoad`) in the given control mode. The street tests' player;
// `rideLikeModel` gives it a catalogue model's ride, as the street player's template does.
#pragma once

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/race/motor_tuning.h"
#include "game/street/bike_control_road.h"

namespace game::test {

// A model's record into a road motorcycle's settings: the fields the templates fill from it,
// and the manual gearbox of a player's template.
inline void rideLikeModel(BikeControlRoad& bike, const MotorTuning& tuning) {
    BikeSetting& setting = bike.bikeSetting;
    bike.motor_type = tuning.motorType;
    setting.automaticGear = false;  // the player's box is manual
    setting.maxWheelie = tuning.maxWheelie;
    setting.speedWheelie = tuning.speedWheelie;
    setting.slipBrake = tuning.slipBrake;
    setting.springs = tuning.springs;
    setting.dampers = tuning.dampers;
    setting.bikePower = tuning.bikePower;
    setting.brakePower = tuning.brakePower;
    setting.shiftCentre = tuning.shiftCentre;
    setting.maxSteerAngle = tuning.maxSteerAngle;
    setting.maxTurn = tuning.maxTurn;
    setting.shiftDownRPM = tuning.shiftDownRPM;
    setting.shiftUpRPM = tuning.shiftUpRPM;
    setting.idleRPM = tuning.idleRPM;
    setting.stiffness = tuning.stiffness;
    setting.gears.assign(tuning.gears.begin(), tuning.gears.end());
    setting.LimitBackwardSpeed = tuning.LimitBackwardSpeed;
    setting.LimitForwardSpeed = tuning.LimitForwardSpeed;
    bike.bikeWheels.setting.Radius = tuning.wheelRadius;
    bike.bikeWheels.setting.Weight = tuning.wheelWeight;
    bike.bikeWheels.setting.Distance = tuning.suspensionDistance;
}

// With `model`, the motorcycle rides like that catalogue model (its settings are in place when
// the controller is created); without, it keeps the controller's own settings.
inline BikeControlRoad& layOutRoadBike(engine::World& world, bool bot, glm::vec3 at,
                                       ControlMode mode = ControlMode::touch, const MotorTuning* model = nullptr) {
    engine::World::BuildScope scope(world);
    engine::GameObject& root = world.createObject(bot ? "bot bike" : "player bike");
    root.transform().setPosition(at);
    engine::GameObject& chassis = world.createObject("chassis", &root);
    chassis.addComponent<engine::BoxCollider>().size = {0.3f, 0.4f, 1.2f};
    root.addComponent<engine::RigidBody>().setMass(model != nullptr ? model->mass : 150.0f);
    auto part = [&](const char* name, glm::vec3 local) {
        engine::GameObject& object = world.createObject(name, &root);
        object.transform().setLocalPosition(local);
        return engine::ObjectHandle(object);
    };
    auto& bike = root.addComponent<BikeControlRoad>();
    bike.thisIsBot = bot;
    bike.motor_type = "beat";
    bike.controlMode = mode;
    bike.activeControl = true;
    bike.bikeWheels.wheels.wheelFront = part("wheelFront", {0.1f, -0.3f, 0.65f});
    bike.bikeWheels.wheels.wheelBack = part("wheelBack", {0.1f, -0.3f, -0.65f});
    bike.bikeWheels.wheels.AxleFront = part("AxleFront", {0.0f, -0.25f, 0.6f});
    bike.bikeWheels.wheels.AxleBack = part("AxleBack", {0.0f, -0.25f, -0.6f});
    if (model != nullptr) rideLikeModel(bike, *model);
    return bike;
}

}  // namespace game::test
