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
using drive::easeVolume;
using drive::moveToward;
using drive::soundOf;

namespace {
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
    // A frame that moved no game time (the race is paused) reads no gear keys and turns nothing.
    if (world().time().deltaTime <= 0.0f) return;
    if (activeControl) readTilt();
    leanAndWheelie(world().time().deltaTime);
}

void BikeControlRoad::readTilt() {
    if (thisIsBot) return;  // a bot's steering target comes from its driver
    // The on-screen buttons steer without any input device (a headless game has none).
    const engine::Input* input = engine::findInput(world());
    const float tilt = input != nullptr ? tiltSteer(input->acceleration().x) : 0.0f;
    steerAmount = buttonSteer != 0.0f ? clampSteerAmount(buttonSteer) : tilt;
    if (input == nullptr) return;
    if (!bikeSetting.automaticGear) {
        if (input->keyPressed(engine::Key::LeftShift)) ShiftUp();
        if (input->keyPressed(engine::Key::RightShift)) ShiftDown();
    }
}

void BikeControlRoad::leanAndWheelie(float dt) {
    drive::steerAndLean(*this, dt);
    if (crash) {
        currentGear = 0;
        StopBike();
        return;
    }
    drive::readFlip(*this);
    // No boost lifts the front wheel here: a wheelie only ever comes back down.
    Wheelie = moveToward(std::clamp(Wheelie, 0.0f, bikeSetting.maxWheelie), 0.0f,
                         2.0f * bikeSetting.speedWheelie * dt * 1.3f);
    drive::turnBody(*this);
}

void BikeControlRoad::onFixedUpdate() {
    engine::RigidBody* body = physicsBody.get();
    if (body == nullptr) return;
    const float dt = world().time().deltaTime;
    // 1. A bot idles until the lights are through, then rides flat out.
    if (thisIsBot && !drive::botThrottle(*this)) return;
    // 2. An ended race holds the motorcycle on its brakes.
    const bool held = meFinish || pelanggaran;
    if (held) StopBike();
    magnitudeDebug = glm::length(body->velocity());
    speed = magnitudeDebug * tuning_->speedUnit;
    drive::holdUpright(*this, *body);
    readControls();
    drive::brakeLights(*this);
    if (bikeSetting.automaticGear) drive::automaticGearbox(*this);
    // A held motorcycle never backs off.
    drive::reverseAndWantedRpm(*this, held);

    float engineSide = 0.0f;
    int driven = 0;
    wheelStep(*body, dt, engineSide, driven);
    const float ratio = drive::engineSpeed(*this, engineSide, driven);
    drive::torqueAndSteering(*this, *tuning_, ratio, held);
    drive::pitchStep(*this);
    engineSound();
    raceRules();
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

// The two wheels, front then rear: the engine side of the drive wheel, brakes and slip, the
// rear tyre's grip, the visible spin and the axles on the ground.
void BikeControlRoad::wheelStep(engine::RigidBody& body, float dt, float& engineSide, int& driven) {
    auto rearGripAndNoBoost = [this, dt](std::size_t i, engine::WheelCollider& collider) {
        if (i == 1) {
            collider.forwardFriction.stiffness = rearStiffness();
            collider.sidewaysFriction.stiffness = rearStiffness();
        }
        // No boost on the road: the nitro fades out and the torque is the engine's own.
        try {
            drive::fadeBoost(*this, dt);
        } catch (const std::exception&) {
            engine::logInfo("Error play sound & partikel");
        }
    };
    drive::driveWheels(*this, body, dt, *tuning_, engineSide, driven, rearGripAndNoBoost, drive::NoWheelHook{},
                       drive::NoWheelHook{});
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
    drive::gearUp(*this, now);
}

void BikeControlRoad::ShiftDown() { drive::gearDown(*this, world().time().timeSinceLevelLoad()); }

}  // namespace game
