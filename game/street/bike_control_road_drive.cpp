// BikeControlRoad's drive loop: every frame (tilt, handlebar, lean, wheelie, the body's upright
// hold) and every physics step (controls, brake lights, gearbox, wheels, the rear tyre's grip,
// engine speed and torque, engine sound, the engine blow). The numeric steps are the drag
// controller's own (game/race/drive_math.h, engineEfficiency). See bike_control_road.h.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/race/drive_math.h"
#include "game/race/engine_blow.h"
#include "game/race/lampu_controller.h"
#include "game/street/bike_control_road.h"
#include "game/street/steer_limit.h"

namespace game {

using drive::angleLerp;
using drive::clamp01;
using drive::ease;
using drive::moveToward;

namespace {
engine::AudioSource* soundOf(const engine::ObjectHandle& object) {
    engine::GameObject* found = object.get();
    return found != nullptr ? found->getComponent<engine::AudioSource>() : nullptr;
}
void easeVolume(const engine::ObjectHandle& object, float target, float k) {
    if (engine::AudioSource* sound = soundOf(object)) sound->volume = ease(sound->volume, target, k);
}
// The model's name whose engine sounds keep the pitch their clips were recorded at.
constexpr std::string_view kFixedPitchMotor = "rxking";
}  // namespace

float BikeControlRoad::steerTarget() const { return clampSteerAmount(steerAmount); }

// Slip starts at 0 and rises toward 1 as the wheels roll; below 1 it would stiffen the tyre
// past its grip (and divide by zero on the first step), so only braking's slip above 1 acts.
float BikeControlRoad::rearStiffness() const { return bikeSetting.stiffness / std::max(slip, 1.0f); }

void BikeControlRoad::onUpdate() {
    if (meFinish || pelanggaran) {
        if (engine::RigidBody* body = physicsBody.get()) body->setAngularVelocity(glm::vec3(0.0f));
        if (!endLogged_) engine::logInfo("meFinish ", meFinish, " pelanggaran ", pelanggaran);
        endLogged_ = true;
        return;
    }
    if (activeControl) readTilt();
    leanAndWheelie(world().time().deltaTime);
}

void BikeControlRoad::readTilt() {
    if (thisIsBot) return;  // a bot's steering target comes from its driver
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr) return;
    steerAmount = buttonSteer != 0.0f ? clampSteerAmount(buttonSteer) : tiltSteer(input->acceleration().x);
    if (!bikeSetting.automaticGear) {
        if (input->keyPressed(engine::Key::LeftShift)) ShiftUp();
        if (input->keyPressed(engine::Key::RightShift)) ShiftDown();
    }
}

void BikeControlRoad::leanAndWheelie(float dt) {
    steer2 = angleLerp(steer2, -steer * bikeSetting.maxSteerAngle, 10.0f * dt);
    MotorRotation = angleLerp(MotorRotation, steer2 * bikeSetting.maxTurn * clamp01(speed / 100.0f), 5.0f * dt);
    if (engine::GameObject* handlebar = bikeSetting.bikeSteer.get()) {
        const float steerAngle = wheels[0].collider ? wheels[0].collider->steerAngle : 0.0f;
        handlebar->transform().setLocalRotation(SteerRotation *
                                                glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)));
    }
    if (crash) {
        currentGear = 0;
        StopBike();
        return;
    }
    const float roll = transform().eulerAngles().z;
    flipRotate = roll > 90.0f && roll < 270.0f ? 180.0f : 0.0f;
    // No boost lifts the front wheel here: a wheelie only ever comes back down.
    Wheelie = moveToward(std::clamp(Wheelie, 0.0f, bikeSetting.maxWheelie), 0.0f,
                         2.0f * bikeSetting.speedWheelie * dt * 1.3f);
    const float z = transform().localEulerAngles().z;
    const glm::quat bodyTurn = engine::Transform::fromEuler({-Wheelie, 0.0f, MotorRotation + flipRotate - z});
    const glm::quat rigidTurn = engine::Transform::fromEuler({0.0f, 0.0f, flipRotate - z});
    if (engine::RigidBody* body = physicsBody.get()) body->setRotation(body->rotation() * rigidTurn);
    if (engine::GameObject* mainBody = bikeSetting.MainBody.get()) mainBody->transform().setLocalRotation(bodyTurn);
}

void BikeControlRoad::onFixedUpdate() {
    engine::RigidBody* body = physicsBody.get();
    if (body == nullptr) return;
    const float dt = world().time().deltaTime;
    // 1. A bot idles until the lights are through, then rides flat out.
    if (thisIsBot) {
        if (!gameOn) {
            easeVolume(bikeSounds.IdleEngine, 1.0f, 0.1f);
            return;
        }
        accelFwd = 1.0f;
    }
    // 2. An ended race holds the motorcycle on its brakes.
    const bool held = meFinish || pelanggaran;
    if (held) StopBike();
    magnitudeDebug = glm::length(body->velocity());
    speed = magnitudeDebug * tuning_->speedUnit;
    holdUpright(*body);
    readControls();
    brakeLights();
    if (bikeSetting.automaticGear) automaticGearbox();
    // Reverse: at a standstill in gear 0 the inputs swap, but a held motorcycle never backs off.
    if (speed < 1.0f) Backward = true;
    if (currentGear != 0) Backward = false;
    const auto& gears = bikeSetting.gears;
    if (currentGear == 0 && Backward && !held && speed < gears[0] * -10.0f) accel = -accel;
    wantedRPM = accel * 5500.0f * 0.1f + wantedRPM * 0.9f;

    float engineSide = 0.0f;
    int driven = 0;
    wheelStep(*body, dt, engineSide, driven);
    const float average = driven >= 2 ? engineSide / static_cast<float>(driven) : engineSide;
    const float ratio = gears[static_cast<std::size_t>(std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
    motorRPM = 0.95f * motorRPM + 0.05f * std::abs(average * ratio);
    if (motorRPM > 5500.0f) motorRPM = 5200.0f;
    torqueAndSteering();
    Pitch = std::clamp((motorRPM - bikeSetting.idleRPM) / (bikeSetting.shiftUpRPM - bikeSetting.idleRPM) + 1.2f, 1.0f,
                       10.0f);
    shiftTime = moveToward(shiftTime, 0.0f, 0.1f);
    engineSound();
    raceRules();
}

void BikeControlRoad::holdUpright(engine::RigidBody& body) {
    body.setFrozenRotation(glm::bvec3(false));
    if (crash) {
        currentGear = 0;
        brake = false;
        body.setCenterOfMass(glm::vec3(0.0f));
        return;
    }
    // No roll rate and no roll angle about the motorcycle's own long axis.
    body.setCenterOfMass(bikeSetting.shiftCentre);
    const glm::quat turn = body.rotation();
    const glm::vec3 along = turn * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 spin = body.angularVelocity();
    body.setAngularVelocity(spin - along * glm::dot(spin, along));
    const float roll = engine::Transform::toEuler(turn).z;
    if (roll > 0.01f && roll < 359.99f && !(roll > 90.0f && roll < 270.0f)) {
        body.setRotation(turn * engine::Transform::fromEuler({0.0f, 0.0f, -roll}));
    }
}

void BikeControlRoad::readControls() {
    if (!activeControl) {
        accel = 0.0f;
        steer = 0.0f;
        shift = false;
        brake = false;
    } else if (controlMode == ControlMode::touch) {
        accel = accelFwd != 0.0f ? accelFwd : accelBack;
        steer = moveToward(steer, steerTarget(), 0.07f);
    } else {
        accel = 0.0f;
        brake = false;
        shift = false;
        if (const engine::Input* input = engine::findInput(world())) {
            steer = moveToward(steer, clampSteerAmount(input->axis("Horizontal")), 0.1f);
            accel = input->axis("Vertical");
            brake = input->button("Jump");
            shift = input->key(engine::Key::LeftShift) || input->key(engine::Key::RightShift);
        }
    }
    // An ended motorcycle brakes whatever its controls say.
    if (meFinish || pelanggaran) accel = accelFwd;
}

void BikeControlRoad::brakeLights() {
    for (const engine::ObjectHandle& lamp : bikeLights.brakeLights) {
        if (engine::GameObject* object = lamp.get()) {
            if (auto* light = object->getComponent<engine::Light>()) {
                light->intensity = ease(light->intensity, accel < 0.0f || speed < 1.0f ? 8.0f : 0.0f, 0.1f);
            }
        }
    }
}

void BikeControlRoad::automaticGearbox() {
    if (currentGear == 0 && accel > 0.0f) {
        if (speed < 5.0f) ShiftUp();
    } else if (currentGear == 1 && accel < 0.0f) {
        if (speed < 1.0f) ShiftDown();
    } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
        ShiftUp();
    } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
        ShiftDown();
    }
}

// The two wheels, front then rear: the engine side of the drive wheel, brakes and slip, the
// rear tyre's grip, the visible spin and the axles on the ground.
void BikeControlRoad::wheelStep(engine::RigidBody& body, float dt, float& engineSide, int& driven) {
    bool anyGrounded = false;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelComponent& wheel = wheels[i];
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        const bool rear = i == 1;
        if (wheel.drive) {
            if (NeutralGear) {
                engineSide += 2.0f * bikeSetting.idleRPM * accel;
            } else if (brake && currentGear < 2) {
                engineSide += accel * bikeSetting.idleRPM;
            } else {
                engineSide += collider->rpm();
            }
            ++driven;
        }
        collider->setEnabled(!crash);
        if (engine::GameObject* visible = wheel.wheel.get()) {
            if (auto* solid = visible->getComponent<engine::Collider>()) solid->setEnabled(crash);
        }
        if (accel < 0.0f) {
            slip += (1.0f - slip) * (speed > 1.0f ? 0.002f : 0.02f);
            wantedRPM = 0.0f;
            collider->brakeTorque = bikeSetting.brakePower;
            wheel.rotation = w_rotate;
        } else if (brake && rear) {
            if (accel > 0.0f) {
                slip += clamp01(0.01f * accel) * (bikeSetting.slipBrake - slip);
            } else {
                slip += (1.0f - slip) * (speed > 1.0f ? 0.002f : 0.02f);
            }
            wantedRPM = 0.0f;
            collider->brakeTorque = bikeSetting.brakePower;
            wheel.rotation = w_rotate;
        } else if (!brake) {
            collider->brakeTorque = accel == 0.0f ? tuning_->coastBrakeTorque : 0.0f;
            slip += (1.0f - slip) * 0.02f;
            w_rotate = wheel.rotation;
        }
        if (rear) {
            collider->forwardFriction.stiffness = rearStiffness();
            collider->sidewaysFriction.stiffness = rearStiffness();
        }
        fadeBoost(dt);
        wheel.rotation = std::fmod(wheel.rotation + dt * collider->rpm() * 360.0f / 60.0f, 360.0f);
        if (wheel.rotation < 0.0f) wheel.rotation += 360.0f;
        if (engine::GameObject* visible = wheel.wheel.get()) {
            visible->transform().setLocalEulerAngles({wheel.rotation, 0.0f, 0.0f});
        }
        // A lifted front wheel never counts as on the ground.
        engine::WheelHit hit;
        const bool onGround = collider->getGroundHit(hit) && (rear || Wheelie == 0.0f);
        anyGrounded = anyGrounded || collider->isGrounded();
        engine::GameObject* axle = wheel.axle.get();
        float axleHeight = wheel.startPos.y - bikeWheels.setting.Distance;
        if (onGround) {
            if (axle != nullptr && wheel.wheel) {
                const glm::vec3 centre = wheel.wheel->transform().position();
                const float along = glm::dot(centre - hit.point, transform().up()) - collider->radius;
                axleHeight = std::clamp(axle->transform().localPosition().y - along,
                                        wheel.startPos.y - bikeWheels.setting.Distance,
                                        wheel.startPos.y + bikeWheels.setting.Distance);
            }
            body.setAngularDrag(crash ? 0.0f : 10.0f);
            grounded = true;
        } else {
            grounded = false;
        }
        if (axle != nullptr) {
            const glm::vec3 local = axle->transform().localPosition();
            axle->transform().setLocalPosition({local.x, axleHeight, local.z});
        }
    }
    if (!anyGrounded && !wheels[0].collider.empty()) {
        // Both wheels in the air: pulled back down.
        body.setCenterOfMass({0.0f, 0.2f, 0.0f});
        body.setAngularDrag(1.0f);
        body.addForce({0.0f, -10000.0f, 0.0f});
    }
}

// No boost on the road: the nitro fades out and the torque is the engine's own.
void BikeControlRoad::fadeBoost(float dt) {
    try {
        if (engine::AudioSource* nitro = soundOf(bikeSounds.nitro)) {
            nitro->volume = moveToward(nitro->volume, 0.0f, 2.0f * dt);
            if (nitro->volume == 0.0f) nitro->stop();
        }
        powerShift = moveToward(powerShift, 100.0f, 5.0f * dt);
        curTorque = bikeSetting.bikePower;
        for (const auto* flame : {&bikeParticles.shiftParticle1, &bikeParticles.shiftParticle2}) {
            engine::GameObject* object = flame->get();
            if (auto* particles = object != nullptr ? object->getComponent<engine::ParticleSystem>() : nullptr) {
                particles->emissionRate() = ease(particles->emissionRate(), 0.0f, clamp01(10.0f * dt));
            }
        }
    } catch (const std::exception&) {
        engine::logInfo("Error play sound & partikel");
    }
}

void BikeControlRoad::torqueAndSteering() {
    const auto& gears = bikeSetting.gears;
    const float ratio = gears[static_cast<std::size_t>(std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
    const float baseTorque = ratio * curTorque * engineEfficiency(motorRPM);
    const float steerDivisor = std::clamp(speed / bikeSetting.maxSteerAngle, 1.0f, bikeSetting.maxSteerAngle);
    const bool held = meFinish || pelanggaran;
    for (WheelComponent& wheel : wheels) {
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        if (wheel.drive) {
            if (held || std::abs(collider->rpm()) > std::abs(wantedRPM) || brake || accel == 0.0f || NeutralGear) {
                collider->motorTorque = 0.0f;
            } else if ((speed < bikeSetting.LimitForwardSpeed && currentGear > 0) ||
                       (speed < bikeSetting.LimitBackwardSpeed && currentGear == 0)) {
                collider->motorTorque = baseTorque + 0.9f * collider->motorTorque;
            } else {
                collider->motorTorque = 0.0f;  // the speed limiter
                collider->brakeTorque = tuning_->limiterBrakeTorque;
            }
        }
        collider->steerAngle = steer * (wheel.maxSteer / steerDivisor);
    }
}

void BikeControlRoad::engineSound() {
    if (Pitch == 1.0f || currentGear == 0) {
        easeVolume(bikeSounds.IdleEngine, 1.0f, 0.1f);
        easeVolume(bikeSounds.LowEngine, 0.5f, 0.1f);
        easeVolume(bikeSounds.HighEngine, 0.0f, 0.1f);
        return;
    }
    easeVolume(bikeSounds.IdleEngine, 1.8f - Pitch, 0.1f);
    const bool high = (Pitch > PitchDelay || accel > 0.0f) && shiftTime == 0.0f;
    easeVolume(bikeSounds.LowEngine, high ? 0.0f : 1.0f, 0.2f);
    easeVolume(bikeSounds.HighEngine, high ? 1.0f : 0.0f, 0.2f);
    if (motor_type != kFixedPitchMotor) {
        if (engine::AudioSource* low = soundOf(bikeSounds.LowEngine)) low->pitch = Pitch;
        if (engine::AudioSource* highSound = soundOf(bikeSounds.HighEngine)) highSound->pitch = Pitch;
    }
    PitchDelay = Pitch;
    engineBlowCheck();
}

// An armed engine (the set-up's roll) may go in second gear near the top of the rev range.
void BikeControlRoad::engineBlowCheck() {
    if (!EngineBlow || pelanggaran || currentGear != kEngineBlowGear || motorRPM < kEngineBlowRpm) return;
    if (world().random().intInclusive(kEngineBlowRollMin, kEngineBlowRollMax) > kEngineBlowStepMaxRoll) return;
    engine::logInfo("engine blow");
    engine::profileStore().writeInt(keys::kBoreup, 0);  // the bore-up is lost with the engine
    StopBike();
    pelanggaran = true;
    if (LampuController* lights = LampuController::instance.get()) lights->ShowAlertEngineBlow();
    if (!thisIsBot) debitStake();
}

void BikeControlRoad::StopBike() {
    accelFwd = -4.0f;
    currentGear = 0;
    easeVolume(bikeSounds.IdleEngine, 1.0f, 0.1f);
}

void BikeControlRoad::ShiftUp() {
    const double now = world().time().timeSinceLevelLoad();
    if (now < shiftDelay) return;
    const int topGear = static_cast<int>(bikeSetting.gears.size()) - 1;
    if (currentGear >= topGear) return;
    if (bikeSetting.automaticGear || currentGear > 0) {
        ++currentGear;
    } else if (NeutralGear) {
        currentGear = 1;  // neutral -> first
        NeutralGear = false;
    } else {
        NeutralGear = true;  // reverse -> neutral
    }
    shiftDelay = static_cast<float>(now) + 1.0f;
    shiftTime = 1.0f;
}

void BikeControlRoad::ShiftDown() {
    const double now = world().time().timeSinceLevelLoad();
    if (now < shiftDelay) return;
    if (currentGear <= 0 && !NeutralGear) return;  // reverse, or gear 0 of an automatic box
    if (bikeSetting.automaticGear) {
        --currentGear;
    } else if (currentGear == 0) {
        NeutralGear = false;  // neutral -> reverse
    } else if (currentGear >= 2) {
        --currentGear;
    } else if (!NeutralGear) {
        currentGear = 0;  // first -> neutral
        NeutralGear = true;
    }
    shiftTime = 2.0f;
    shiftDelay = static_cast<float>(now) + 0.1f;
}

}  // namespace game
