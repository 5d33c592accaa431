// The wheel, gear, engine-speed and wheelie model every motorcycle controller rides on: the drag
// controller (`BikeControl`) and the street's road controller both own the same fields under
// the same names and call these steps, so that one model drives both. What a controller adds
// (skid effects, the boost, the rear tyre's grip on the road) comes in through the hooks of
// `driveWheels`; what it leaves out it simply does not call.
//
// The steps are templates over the controller so that they read and write its own fields in
// the very order and float expressions of one physics step; nothing here allocates.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/race/bike_setting.h"
#include "game/race/drive_math.h"
#include "game/race/motor_tuning.h"

namespace game {

struct WheelComponent {
    engine::ObjectHandle wheel;  // the visible wheel
    engine::ObjectHandle axle;
    engine::Handle<engine::WheelCollider> collider;
    glm::vec3 startPos{0.0f};    // the axle's local position at creation
    float rotation = 0.0f;
    float maxSteer = 0.0f;
    bool drive = false;
    float pos_y = 0.0f;          // local height of the collider object at creation
};

// The drive state every motorcycle controller carries, under the names the drive steps, the AI
// riders and the rider animation read: the model's parts, the inputs of the step, the gearbox,
// the engine speed and the wheelie. A controller adds its race state and its `bikeSetting`.
struct DriveState {
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    std::array<engine::ObjectHandle, 4> Particle{};
    glm::quat SteerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool grounded = true;
    float MotorRotation = 0.0f;
    bool EngineBlow = false;
    bool crash = false;
    float steer = 0.0f;
    bool brake = false;
    float slip = 0.0f;
    bool Backward = false;
    float steer2 = 0.0f;
    float accel = 0.0f;
    bool shifmotor = false;
    float curTorque = 100.0f;
    float powerShift = 100.0f;
    bool shift = false;
    float flipRotate = 0.0f;
    float speed = 0.0f;
    float magnitudeDebug = 0.0f;
    float shiftDelay = 0.0f;
    float Pitch = 0.0f;
    float PitchDelay = 0.0f;
    float shiftTime = 0.0f;
    int currentGear = 0;
    bool thisIsBot = false;
    bool NeutralGear = true;
    float Wheelie = 0.0f;
    float motorRPM = 0.0f;
    float wantedRPM = 0.0f;
    float w_rotate = 0.0f;
    engine::Handle<engine::RigidBody> physicsBody;
    bool shifting = false;
    float accelFwd = 0.0f;   // throttle of the touch mode (a bot: 1)
    float accelBack = 0.0f;  // brake / reverse of the touch mode while `accelFwd` is 0
    float steerAmount = 0.0f;
    std::array<WheelComponent, 2> wheels{};  // 0 front, 1 rear
};

namespace drive {

// The wheel collider of `wheel`, made as a child of `owner` where the visible wheel stands;
// `controllerName` names the controller in the warning of a missing wheel, and `logName` logs
// the collider's name as the drag controller always has.
WheelComponent makeWheel(engine::Component& owner, const engine::ObjectHandle& wheel, const engine::ObjectHandle& axle,
                         bool drive, float maxSteer, std::string_view controllerName, bool logName);
// Suspension and friction of a wheel collider with friction stiffness `frictionStiffness`; the
// extremum values stay the collider's own.
void applyWheelSettings(engine::WheelCollider& collider, const WheelSetting& wheelSetting, const BikeSetting& bikeSetting,
                        const MotorTuning& tuning, float frictionStiffness);

// On creation: an automatic box has no neutral; the body to drive and the handlebar's rest turn.
template <class Bike>
void takeParts(Bike& bike) {
    if (bike.bikeSetting.automaticGear) bike.NeutralGear = false;
    bike.physicsBody = engine::Handle<engine::RigidBody>(bike.gameObject().template getComponent<engine::RigidBody>());
    if (engine::GameObject* handlebar = bike.bikeSetting.bikeSteer.get()) {
        bike.SteerRotation = handlebar->transform().localRotation();
    }
}

// Both wheel colliders of `bike`, front (steered) then rear (driven), moved onto the body's
// centre line and set up with friction stiffness `stiffness`.
template <class Bike>
void mountWheels(Bike& bike, const MotorTuning& tuning, float stiffness, std::string_view controllerName,
                 bool logName) {
    const ConnectWheel& parts = bike.bikeWheels.wheels;
    bike.wheels[0] = makeWheel(bike, parts.wheelFront, parts.AxleFront, false, bike.bikeSetting.maxSteerAngle,
                               controllerName, logName);
    bike.wheels[1] = makeWheel(bike, parts.wheelBack, parts.AxleBack, true, 0.0f, controllerName, logName);
    for (WheelComponent& wheel : bike.wheels) {
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        engine::Transform& mount = collider->transform();
        const glm::vec3 local = mount.localPosition();
        mount.setLocalPosition({0.0f, local.y, local.z});
        applyWheelSettings(*collider, bike.bikeWheels.setting, bike.bikeSetting, tuning, stiffness);
    }
}

// The gear ratio of `currentGear`, held inside the box.
template <class Gears>
float gearRatio(const Gears& gears, int currentGear) {
    return gears[static_cast<std::size_t>(std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
}

inline engine::AudioSource* soundOf(const engine::ObjectHandle& object) {
    engine::GameObject* found = object.get();
    return found != nullptr ? found->getComponent<engine::AudioSource>() : nullptr;
}
inline engine::ParticleSystem* particlesOf(const engine::ObjectHandle& object) {
    engine::GameObject* found = object.get();
    return found != nullptr ? found->getComponent<engine::ParticleSystem>() : nullptr;
}
inline void easeVolume(const engine::ObjectHandle& object, float target, float k) {
    if (engine::AudioSource* sound = soundOf(object)) sound->volume = ease(sound->volume, target, k);
}

// --- Gears ---

// One gear up at time `now` (s since the level loaded), unless the box is in its top gear:
// reverse -> neutral -> first on a manual box, then one by one. False when nothing moved.
template <class Bike>
bool gearUp(Bike& bike, double now) {
    const int topGear = static_cast<int>(bike.bikeSetting.gears.size()) - 1;
    if (bike.currentGear >= topGear) return false;
    if (bike.bikeSetting.automaticGear || bike.currentGear > 0) {
        ++bike.currentGear;
    } else if (bike.NeutralGear) {
        bike.currentGear = 1;  // neutral -> first
        bike.NeutralGear = false;
    } else {
        bike.NeutralGear = true;  // reverse -> neutral
    }
    bike.shiftDelay = static_cast<float>(now) + 1.0f;
    bike.shiftTime = 1.0f;
    return true;
}

// One gear down at time `now`, unless the last shift is too recent or the box is in reverse (or
// gear 0 of an automatic box).
template <class Bike>
void gearDown(Bike& bike, double now) {
    if (now < bike.shiftDelay) return;
    if (bike.currentGear <= 0 && !bike.NeutralGear) return;
    if (bike.bikeSetting.automaticGear) {
        --bike.currentGear;
    } else if (bike.currentGear == 0) {
        bike.NeutralGear = false;  // neutral -> reverse
    } else if (bike.currentGear >= 2) {
        --bike.currentGear;
    } else if (!bike.NeutralGear) {
        bike.currentGear = 0;  // first -> neutral
        bike.NeutralGear = true;
    }
    bike.shiftTime = 2.0f;
    bike.shiftDelay = static_cast<float>(now) + 0.1f;
}

// The automatic box: into first from a standstill, back to gear 0 to reverse, and up and down
// by the engine speed. The controller's own ShiftUp/ShiftDown do the shifting.
template <class Bike>
void automaticGearbox(Bike& bike) {
    if (bike.currentGear == 0 && bike.accel > 0.0f) {
        if (bike.speed < 5.0f) bike.ShiftUp();
    } else if (bike.currentGear == 1 && bike.accel < 0.0f) {
        if (bike.speed < 1.0f) bike.ShiftDown();
    } else if (bike.motorRPM > bike.bikeSetting.shiftUpRPM && bike.accel > 0.0f && bike.speed > 10.0f && !bike.brake) {
        bike.ShiftUp();
    } else if (bike.motorRPM < bike.bikeSetting.shiftDownRPM && bike.currentGear >= 2) {
        bike.ShiftDown();
    }
}

// --- The frame ---

// The handlebar follows the steering and the visible body leans with it, more the faster it goes.
template <class Bike>
void steerAndLean(Bike& bike, float dt) {
    bike.steer2 = angleLerp(bike.steer2, -bike.steer * bike.bikeSetting.maxSteerAngle, 10.0f * dt);
    bike.MotorRotation = angleLerp(bike.MotorRotation,
                                   bike.steer2 * bike.bikeSetting.maxTurn * clamp01(bike.speed / 100.0f), 5.0f * dt);
    if (engine::GameObject* handlebar = bike.bikeSetting.bikeSteer.get()) {
        const float steerAngle = bike.wheels[0].collider ? bike.wheels[0].collider->steerAngle : 0.0f;
        handlebar->transform().setLocalRotation(bike.SteerRotation *
                                                glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)));
    }
}

// Upside down or not: the flip the body turns keep.
template <class Bike>
void readFlip(Bike& bike) {
    const float roll = bike.transform().eulerAngles().z;
    bike.flipRotate = roll > 90.0f && roll < 270.0f ? 180.0f : 0.0f;
}

// The visible body pitches by the wheelie and leans; the rigid body is held upright about its
// long axis.
template <class Bike>
void turnBody(Bike& bike) {
    const float z = bike.transform().localEulerAngles().z;
    const glm::quat bodyTurn =
        engine::Transform::fromEuler({-bike.Wheelie, 0.0f, bike.MotorRotation + bike.flipRotate - z});
    const glm::quat rigidTurn = engine::Transform::fromEuler({0.0f, 0.0f, bike.flipRotate - z});
    if (engine::RigidBody* body = bike.physicsBody.get()) body->setRotation(body->rotation() * rigidTurn);
    if (engine::GameObject* mainBody = bike.bikeSetting.MainBody.get()) {
        mainBody->transform().setLocalRotation(bodyTurn);
    }
}

// --- The physics step ---

// A bot's throttle: it idles (its engine's idle sound easing in) until the lights are through,
// then rides flat out. False while it idles: the step has nothing more to do.
template <class Bike>
bool botThrottle(Bike& bike) {
    if (!bike.gameOn) {
        easeVolume(bike.bikeSounds.IdleEngine, 1.0f, 0.1f);
        return false;
    }
    bike.accelFwd = 1.0f;
    return true;
}

// A crashed body tumbles freely about its centre; otherwise roll about the motorcycle's own
// long axis is held (the engine's freezes are world axes, and the roads run any way): no roll
// rate, and no roll angle.
template <class Bike>
void holdUpright(Bike& bike, engine::RigidBody& body) {
    body.setFrozenRotation(glm::bvec3(false));
    if (bike.crash) {
        bike.currentGear = 0;
        bike.brake = false;
        body.setCenterOfMass(glm::vec3(0.0f));
        return;
    }
    body.setCenterOfMass(bike.bikeSetting.shiftCentre);
    const glm::quat turn = body.rotation();
    const glm::vec3 along = turn * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 spin = body.angularVelocity();
    body.setAngularVelocity(spin - along * glm::dot(spin, along));
    const float roll = engine::Transform::toEuler(turn).z;
    if (roll > 0.01f && roll < 359.99f && !(roll > 90.0f && roll < 270.0f)) {
        body.setRotation(turn * engine::Transform::fromEuler({0.0f, 0.0f, -roll}));
    }
}

template <class Bike>
void brakeLights(Bike& bike) {
    for (const engine::ObjectHandle& lamp : bike.bikeLights.brakeLights) {
        if (engine::GameObject* object = lamp.get()) {
            if (auto* light = object->getComponent<engine::Light>()) {
                light->intensity = ease(light->intensity, bike.accel < 0.0f || bike.speed < 1.0f ? 8.0f : 0.0f, 0.1f);
            }
        }
    }
}

// Reverse: at a standstill in gear 0 the inputs swap, but a `held` (ended) motorcycle's brake
// input never turns into reverse drive. Then the engine speed the throttle asks for.
template <class Bike>
void reverseAndWantedRpm(Bike& bike, bool held) {
    if (bike.speed < 1.0f) bike.Backward = true;
    if (bike.currentGear != 0) bike.Backward = false;
    if (bike.currentGear == 0 && bike.Backward && !held && bike.speed < bike.bikeSetting.gears[0] * -10.0f) {
        bike.accel = -bike.accel;
    }
    bike.wantedRPM = bike.accel * 5500.0f * 0.1f + bike.wantedRPM * 0.9f;
}

// The hooks a controller adds to the wheel step; each gets the wheel's index (0 front, 1 rear).
// afterBrakes(i, collider): after the brakes and slip of the wheel; onGround(i, hit): the wheel
// is on the ground; offGround(i): it is not.
struct NoWheelHook {
    void operator()(std::size_t, engine::WheelCollider&) const {}
    void operator()(std::size_t, const engine::WheelHit&) const {}
    void operator()(std::size_t) const {}
};

// The two wheels, front then rear: the engine side of the drive wheel (summed into
// `engineSide`, `driven` counting drive wheels), crashed wheels as solid bodies, brakes and
// slip, the visible spin and the axles on the ground; both wheels in the air pull the body down.
template <class Bike, class AfterBrakes, class OnGround, class OffGround>
void driveWheels(Bike& bike, engine::RigidBody& body, float dt, const MotorTuning& tuning, float& engineSide,
                 int& driven, AfterBrakes&& afterBrakes, OnGround&& onGroundHook, OffGround&& offGround) {
    const BikeSetting& setting = bike.bikeSetting;
    bool anyGrounded = false;
    for (std::size_t i = 0; i < bike.wheels.size(); ++i) {
        WheelComponent& wheel = bike.wheels[i];
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        const bool rear = i == 1;
        // The engine-side speed of a drive wheel.
        if (wheel.drive) {
            if (bike.NeutralGear) {
                engineSide += 2.0f * setting.idleRPM * bike.accel;
            } else if (bike.brake && bike.currentGear < 2) {
                engineSide += bike.accel * setting.idleRPM;
            } else {
                engineSide += collider->rpm();
            }
            ++driven;
        }
        // Crashed wheels tumble as solid bodies.
        collider->setEnabled(!bike.crash);
        if (engine::GameObject* visible = wheel.wheel.get()) {
            if (auto* solid = visible->getComponent<engine::Collider>()) solid->setEnabled(bike.crash);
        }
        // Brakes and slip.
        if (bike.accel < 0.0f) {
            bike.slip += (1.0f - bike.slip) * (bike.speed > 1.0f ? 0.002f : 0.02f);
            bike.wantedRPM = 0.0f;
            collider->brakeTorque = setting.brakePower;
            wheel.rotation = bike.w_rotate;
        } else if (bike.brake && rear) {
            if (bike.accel > 0.0f) {
                bike.slip += clamp01(0.01f * bike.accel) * (setting.slipBrake - bike.slip);
            } else {
                bike.slip += (1.0f - bike.slip) * (bike.speed > 1.0f ? 0.002f : 0.02f);
            }
            bike.wantedRPM = 0.0f;
            collider->brakeTorque = setting.brakePower;
            wheel.rotation = bike.w_rotate;
        } else if (!bike.brake) {  // the front brake keeps its torque
            collider->brakeTorque = bike.accel == 0.0f ? tuning.coastBrakeTorque : 0.0f;
            bike.slip += (1.0f - bike.slip) * 0.02f;
            bike.w_rotate = wheel.rotation;
        }
        afterBrakes(i, *collider);
        // The visible wheel's spin.
        wheel.rotation = std::fmod(wheel.rotation + dt * collider->rpm() * 360.0f / 60.0f, 360.0f);
        if (wheel.rotation < 0.0f) wheel.rotation += 360.0f;
        if (engine::GameObject* visible = wheel.wheel.get()) {
            visible->transform().setLocalEulerAngles({wheel.rotation, 0.0f, 0.0f});
        }
        // Ground contact: a lifted front wheel never counts.
        engine::WheelHit hit;
        const bool onGround = collider->getGroundHit(hit) && (rear || bike.Wheelie == 0.0f);
        anyGrounded = anyGrounded || collider->isGrounded();
        engine::GameObject* axle = wheel.axle.get();
        const float distance = bike.bikeWheels.setting.Distance;
        float axleHeight = wheel.startPos.y - distance;
        if (onGround) {
            onGroundHook(i, hit);
            if (axle != nullptr && wheel.wheel) {
                const glm::vec3 centre = wheel.wheel->transform().position();
                const float along = glm::dot(centre - hit.point, bike.transform().up()) - collider->radius;
                axleHeight = std::clamp(axle->transform().localPosition().y - along, wheel.startPos.y - distance,
                                        wheel.startPos.y + distance);
            }
            body.setAngularDrag(bike.crash ? 0.0f : 10.0f);
            bike.grounded = true;
        } else {
            bike.grounded = false;
            offGround(i);
        }
        if (axle != nullptr) {
            const glm::vec3 local = axle->transform().localPosition();
            axle->transform().setLocalPosition({local.x, axleHeight, local.z});
        }
    }
    if (!anyGrounded && !bike.wheels[0].collider.empty()) {
        // Both wheels in the air: pulled back down.
        body.setCenterOfMass({0.0f, 0.2f, 0.0f});
        body.setAngularDrag(1.0f);
        body.addForce({0.0f, -10000.0f, 0.0f});
    }
}

// The engine speed from the drive wheels' engine side, capped; returns the gear ratio.
template <class Bike>
float engineSpeed(Bike& bike, float engineSide, int driven) {
    const float average = driven >= 2 ? engineSide / static_cast<float>(driven) : engineSide;
    const float ratio = gearRatio(bike.bikeSetting.gears, bike.currentGear);
    bike.motorRPM = 0.95f * bike.motorRPM + 0.05f * std::abs(average * ratio);
    if (bike.motorRPM > 5500.0f) bike.motorRPM = 5200.0f;
    return ratio;
}

// The drive wheel's torque (none while `held`, braking, coasting, in neutral or spinning past
// the wanted engine speed; the speed limiter brakes) and every wheel's steering angle.
template <class Bike>
void torqueAndSteering(Bike& bike, const MotorTuning& tuning, float ratio, bool held) {
    const BikeSetting& setting = bike.bikeSetting;
    const float baseTorque = ratio * bike.curTorque * engineEfficiency(bike.motorRPM);
    const float steerDivisor = std::clamp(bike.speed / setting.maxSteerAngle, 1.0f, setting.maxSteerAngle);
    for (WheelComponent& wheel : bike.wheels) {
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        if (wheel.drive) {
            if (held || std::abs(collider->rpm()) > std::abs(bike.wantedRPM) || bike.brake || bike.accel == 0.0f ||
                bike.NeutralGear) {
                collider->motorTorque = 0.0f;
            } else if ((bike.speed < setting.LimitForwardSpeed && bike.currentGear > 0) ||
                       (bike.speed < setting.LimitBackwardSpeed && bike.currentGear == 0)) {
                collider->motorTorque = baseTorque + 0.9f * collider->motorTorque;
            } else {
                collider->motorTorque = 0.0f;  // the speed limiter
                collider->brakeTorque = tuning.limiterBrakeTorque;
            }
        }
        collider->steerAngle = bike.steer * (wheel.maxSteer / steerDivisor);
    }
}

// The engine sound's pitch from the engine speed, and the shift's sound time running out.
template <class Bike>
void pitchStep(Bike& bike) {
    const BikeSetting& setting = bike.bikeSetting;
    bike.Pitch = std::clamp((bike.motorRPM - setting.idleRPM) / (setting.shiftUpRPM - setting.idleRPM) + 1.2f, 1.0f,
                            10.0f);
    bike.shiftTime = moveToward(bike.shiftTime, 0.0f, 0.1f);
}

// Without a boost the nitro fades out, the flames die down and the torque is the engine's own.
template <class Bike>
void fadeBoost(Bike& bike, float dt) {
    if (engine::AudioSource* nitro = soundOf(bike.bikeSounds.nitro)) {
        nitro->volume = moveToward(nitro->volume, 0.0f, 2.0f * dt);
        if (nitro->volume == 0.0f) nitro->stop();
    }
    bike.powerShift = moveToward(bike.powerShift, 100.0f, 5.0f * dt);
    bike.curTorque = bike.bikeSetting.bikePower;
    for (const auto* flame : {&bike.bikeParticles.shiftParticle1, &bike.bikeParticles.shiftParticle2}) {
        if (engine::ParticleSystem* particles = particlesOf(*flame)) {
            particles->emissionRate() = ease(particles->emissionRate(), 0.0f, clamp01(10.0f * dt));
        }
    }
}

}  // namespace drive
}  // namespace game
