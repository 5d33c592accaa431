// The wheel set-up of the shared drive model. See drive_model.h.
#include "game/race/drive_model.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game::drive {

// Builds the physical side of a motorcycle's wheels and gives the colliders their suspension and
// friction. makeWheel creates a collider object under the controller at the visible wheel's place
// and records the rest positions the drive steps measure from; applyWheelSettings then fills in
// the numbers. mountWheels calls them in that order, and controllers may repeat the second to
// change grip.
WheelComponent makeWheel(engine::Component& owner, const engine::ObjectHandle& wheel, const engine::ObjectHandle& axle,
                         bool drive, float maxSteer, std::string_view controllerName, bool logName) {
    WheelComponent component;
    component.wheel = wheel;
    component.axle = axle;
    component.drive = drive;
    component.maxSteer = maxSteer;
    // The record goes back with an empty collider, which the callers test for before using the
    // wheel.
    if (!wheel) {
        engine::logWarning(controllerName, " on '", owner.gameObject().name(), "': a wheel is missing");
        return component;
    }
    const std::string name = wheel->name() + "WheelCollider";
    if (logName) engine::logInfo(name);
    engine::GameObject& mount = owner.world().createObject(name, &owner.gameObject());
    mount.transform().setPosition(wheel->transform().position());
    // Orientation comes from the controller, not the visible wheel, whose own turn would tilt the
    // collider's axes.
    mount.transform().setEulerAngles(owner.transform().eulerAngles());
    component.collider = engine::Handle<engine::WheelCollider>(&mount.addComponent<engine::WheelCollider>());
    component.pos_y = mount.transform().localPosition().y;
    // driveWheels keeps the axle within Distance of this height: 0.5 with a travel of 0.2 allows
    // 0.3 to 0.7.
    if (axle) component.startPos = axle->transform().localPosition();
    return component;
}

// Every value is assigned outright, so repeated calls do not accumulate.
void applyWheelSettings(engine::WheelCollider& collider, const WheelSetting& wheelSetting, const BikeSetting& bikeSetting,
                        const MotorTuning& tuning, float frictionStiffness) {
    collider.suspensionDistance = wheelSetting.Distance;
    collider.suspensionSpring.spring = bikeSetting.springs;
    collider.suspensionSpring.damper = bikeSetting.dampers;
    collider.radius = wheelSetting.Radius;
    collider.mass = wheelSetting.Weight;
    collider.forwardFriction.asymptoteValue = tuning.forwardFriction.asymptoteValue;
    collider.forwardFriction.extremumSlip = tuning.forwardFriction.extremumSlip;
    collider.forwardFriction.asymptoteSlip = tuning.forwardFriction.asymptoteSlip;
    collider.forwardFriction.stiffness = frictionStiffness;
    collider.sidewaysFriction.asymptoteValue = tuning.sidewaysFriction.asymptoteValue;
    collider.sidewaysFriction.extremumSlip = tuning.sidewaysFriction.extremumSlip;
    collider.sidewaysFriction.asymptoteSlip = tuning.sidewaysFriction.asymptoteSlip;
    collider.sidewaysFriction.stiffness = frictionStiffness;
}

}  // namespace game::drive
