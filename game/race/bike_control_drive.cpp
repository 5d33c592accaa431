// BikeControl's drive loop: every frame (throttle source, handlebar, lean, wheelie, the body's
// upright hold) and every physics step (inputs, brake lights, automatic gearbox, reverse,
// wheels and their skid effects, engine speed and torque, engine sound). See bike_control.h.
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/race/bike_control.h"
#include "game/race/drive_math.h"

namespace game {

using drive::angleLerp;
using drive::clamp01;
using drive::ease;
using drive::moveToward;

namespace {
// A finished or disqualified motorcycle is held: on top of its locked wheels (whose sliding grip
// is as low as 0.2 g on a tyre that has half its grip after a bad shift) it loses
// kHoldDeceleration (m/s²) of its way from kHoldDelay (s) into the hold on, so that it stops on
// the asphalt past the line whatever its grip; the delay leaves the steps around the line, which
// the time slip reads, as the wheels alone make them. Below kHoldSpeed (in the unit of `speed`)
// its wheels roll free until it stands, and then stop: a locked wheel slower than about 0.8 m/s
// slides on the falling side of the friction curve, where the wheel model spins it up again
// under its own brake, and the bike would creep on for ever.
constexpr float kHoldDeceleration = 8.0f;
constexpr float kHoldDelay = 0.25f;
constexpr float kHoldSpeed = 3.0f;

engine::AudioSource* soundOf(const engine::ObjectHandle& object) {
    engine::GameObject* found = object.get();
    return found != nullptr ? found->getComponent<engine::AudioSource>() : nullptr;
}
engine::ParticleSystem* particlesOf(const engine::ObjectHandle& object) {
    engine::GameObject* found = object.get();
    return found != nullptr ? found->getComponent<engine::ParticleSystem>() : nullptr;
}
void easeVolume(const engine::ObjectHandle& object, float target, float k) {
    if (engine::AudioSource* sound = soundOf(object)) sound->volume = ease(sound->volume, target, k);
}

// A source that takes another clip stops, so that its next play() starts the new one.
void switchClip(engine::AudioSource& sound, const engine::AudioClip* clip) {
    if (sound.clip == clip) return;
    sound.stop();
    sound.clip = clip;
}

// The skid effect of wheel `index` while it is on the ground: made on its first contact, then
// voiced, coloured and switched on or off by the surface under it (the `hitGround` table).
void skidEffects(BikeControl& bike, std::size_t index, const engine::WheelHit& hit, float dt) {
    const std::string& path = bike.bikeParticles.brakeParticleTemplate;
    if (path.empty()) return;
    engine::ObjectHandle& slot = bike.Particle[index];
    if (slot.empty()) {
        // An unknown path would log a warning every step; the template tests catch that fault.
        engine::World& world = bike.world();
        if (!world.hasTemplate(path)) return;
        const engine::GameObject* wheel = bike.wheels[index].wheel.get();
        const glm::vec3 at = wheel != nullptr ? wheel->transform().position() : bike.transform().position();
        slot = world.instantiate(path, at);
        engine::GameObject* made = slot.get();
        if (made == nullptr) return;
        made->setName("WheelParticle");
        made->transform().setParent(&bike.transform(), true);
        made->addComponent<engine::AudioSource>();
    }
    engine::ParticleSystem* particles = particlesOf(slot);
    engine::AudioSource* sound = soundOf(slot);
    if (sound == nullptr) return;

    const float sideways = std::abs(hit.sidewaysSlip);
    const engine::Collider* under = hit.collider.get();
    bool rolling = false;
    for (const HitGround& surface : bike.bikeSetting.hitGround) {
        if (under == nullptr || !under->gameObject().compareTag(surface.tag)) continue;
        rolling = surface.grounded;
        if ((bike.brake || sideways > 0.5f) && bike.speed > 1.0f) {
            switchClip(*sound, surface.brakeSound);
        } else if (sound->clip != surface.groundSound && !sound->playing()) {
            switchClip(*sound, surface.groundSound);
        }
        if (particles != nullptr) particles->startColour() = surface.brakeColor;
    }
    const bool sliding = bike.brake || sideways > 0.6f;
    if (rolling && bike.speed > 5.0f && !bike.brake) {
        if (particles != nullptr) particles->play();
        sound->volume = 0.5f;
        if (!sound->playing()) sound->play();
    } else if (sliding && bike.speed > 1.0f) {
        // The front wheel only skids under the brake input; the hand brake and slides are the rear's.
        if (bike.accel < 0.0f || index == 1) {
            if (!sound->playing()) sound->play();
            if (particles != nullptr) particles->play();
            sound->volume = clamp01(bike.speed / 60.0f);
        }
    } else {
        if (particles != nullptr) particles->stop();
        sound->volume = ease(sound->volume, 0.0f, clamp01(10.0f * dt));
    }
}
}  // namespace

void BikeControl::onUpdate() {
    const float dt = world().time().deltaTime;
    // 1. Throttle source.
    if (thisIsBot) {
        if (!gameOn) {
            easeVolume(bikeSounds.IdleEngine, 1.0f, 0.1f);
            return;
        }
        accelFwd = 1.0f;
    } else {
        accelFwd = !ButtonGasPressed ? 0.0f : (bikeSetting.automaticGear ? 1.0f : 5.0f);
    }
    // 2. Ended.
    if (meFinish || pelanggaran) {
        StopBike();
        if (engine::RigidBody* body = physicsBody.get()) body->setAngularVelocity(glm::vec3(0.0f));
        return;
    }
    readKeys();  // 3. The player's keys.
    // 4.-6. Handlebar and lean.
    steer2 = angleLerp(steer2, -steer * bikeSetting.maxSteerAngle, 10.0f * dt);
    MotorRotation = angleLerp(MotorRotation, steer2 * bikeSetting.maxTurn * clamp01(speed / 100.0f), 5.0f * dt);
    if (engine::GameObject* handlebar = bikeSetting.bikeSteer.get()) {
        const float steerAngle = wheels[0].collider ? wheels[0].collider->steerAngle : 0.0f;
        handlebar->transform().setLocalRotation(SteerRotation *
                                                glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)));
    }
    // 7. Crashed.
    if (crash) {
        currentGear = 0;
        StopBike();
        return;
    }
    // 8. Upside down?
    const float roll = transform().eulerAngles().z;
    flipRotate = roll > 90.0f && roll < 270.0f ? 180.0f : 0.0f;
    // 9. Wheelie: limited first, then raised by the boost or lowered.
    Wheelie = std::clamp(Wheelie, 0.0f, bikeSetting.maxWheelie);
    if (shifting) {
        Wheelie += bikeSetting.speedWheelie * dt / (speed / 50.0f);
        engine::logDebug("nahh ini duaa");
    } else if (shiftingGearPas) {
        Wheelie += bikeSetting.speedWheelie * dt / 20.0f;
    } else {
        Wheelie = moveToward(Wheelie, 0.0f, 2.0f * bikeSetting.speedWheelie * dt * 1.3f);
    }
    // 10. The visible body pitches and leans; the rigid body is held upright about its long axis.
    const float z = transform().localEulerAngles().z;
    const glm::quat bodyTurn = engine::Transform::fromEuler({-Wheelie, 0.0f, MotorRotation + flipRotate - z});
    const glm::quat rigidTurn = engine::Transform::fromEuler({0.0f, 0.0f, flipRotate - z});
    if (engine::RigidBody* body = physicsBody.get()) body->setRotation(body->rotation() * rigidTurn);
    if (engine::GameObject* mainBody = bikeSetting.MainBody.get()) mainBody->transform().setLocalRotation(bodyTurn);
}

void BikeControl::onFixedUpdate() {
    engine::RigidBody* body = physicsBody.get();
    if (body == nullptr) return;
    const float dt = world().time().deltaTime;
    // 1. Speed in the game's unit.
    magnitudeDebug = glm::length(body->velocity());
    speed = magnitudeDebug * tuning_->speedUnit;
    // 2. The crash body tumbles freely about its centre.
    if (crash) {
        currentGear = 0;
        brake = false;
        body->setFrozenRotation(glm::bvec3(false));
        body->setCenterOfMass(glm::vec3(0.0f));
    } else {
        // Roll about the motorcycle's own long axis is held (the engine's freezes are world
        // axes, and the strips run along x or z): no roll rate, and no roll angle.
        body->setFrozenRotation(glm::bvec3(false));
        body->setCenterOfMass(bikeSetting.shiftCentre);
        const glm::quat turn = body->rotation();
        const glm::vec3 along = turn * glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 spin = body->angularVelocity();
        body->setAngularVelocity(spin - along * glm::dot(spin, along));
        const float roll = engine::Transform::toEuler(turn).z;
        if (roll > 0.01f && roll < 359.99f && !(roll > 90.0f && roll < 270.0f)) {
            body->setRotation(turn * engine::Transform::fromEuler({0.0f, 0.0f, -roll}));
        }
    }
    // 3. Inputs.
    if (!activeControl) {
        accel = 0.0f;
        steer = 0.0f;
        shift = false;
        brake = false;
    } else if (controlMode == ControlMode::touch) {
        accel = accelFwd != 0.0f ? accelFwd : accelBack;
        steer = moveToward(steer, steerAmount, 0.07f);
    } else {
        accel = 0.0f;
        shift = true;
        brake = false;
        if (const engine::Input* input = engine::findInput(world())) {
            steer = crash ? 0.0f : moveToward(steer, input->axis("Horizontal"), 0.1f);
            accel = input->axis("Vertical");
            brake = input->button("Jump");
            shift = input->key(engine::Key::LeftShift) || input->key(engine::Key::RightShift);
        }
    }
    // 4. Brake lights.
    for (const engine::ObjectHandle& lamp : bikeLights.brakeLights) {
        if (engine::GameObject* object = lamp.get()) {
            if (auto* light = object->getComponent<engine::Light>()) {
                light->intensity = ease(light->intensity, accel < 0.0f || speed < 1.0f ? 8.0f : 0.0f, 0.1f);
            }
        }
    }
    // 5. Automatic gearbox.
    if (bikeSetting.automaticGear) {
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
    // 6. Reverse: at a standstill in gear 0 the inputs swap. A finished or disqualified
    // motorcycle is held on its brakes: the hold's brake input never turns into reverse drive.
    if (speed < 1.0f) Backward = true;
    if (currentGear != 0) Backward = false;
    const auto& gears = bikeSetting.gears;
    const bool held = meFinish || pelanggaran;
    heldFor_ = held ? heldFor_ + dt : 0.0f;
    if (currentGear == 0 && Backward && !held && speed < gears[0] * -10.0f) accel = -accel;
    // 7.
    wantedRPM = accel * 5500.0f * 0.1f + wantedRPM * 0.9f;

    // 8. The wheels, front then rear.
    float engineSide = 0.0f;
    int driven = 0;
    bool anyGrounded = false;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelComponent& wheel = wheels[i];
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        const bool rear = i == 1;
        // a. Engine-side speed of a drive wheel.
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
        // b. Crashed wheels tumble as solid bodies.
        collider->setEnabled(!crash);
        if (engine::GameObject* visible = wheel.wheel.get()) {
            if (auto* solid = visible->getComponent<engine::Collider>()) solid->setEnabled(crash);
        }
        // c. Brakes and slip.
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
        } else if (brake) {
            // The front brake keeps its torque.
        } else {
            collider->brakeTorque = accel == 0.0f ? tuning_->coastBrakeTorque : 0.0f;
            slip += (1.0f - slip) * 0.02f;
            w_rotate = wheel.rotation;
        }
        // d. The boost.
        boostStep(dt);
        // e. The visible wheel's spin.
        wheel.rotation = std::fmod(wheel.rotation + dt * collider->rpm() * 360.0f / 60.0f, 360.0f);
        if (wheel.rotation < 0.0f) wheel.rotation += 360.0f;
        if (engine::GameObject* visible = wheel.wheel.get()) {
            visible->transform().setLocalEulerAngles({wheel.rotation, 0.0f, 0.0f});
        }
        // f. Ground contact: a lifted front wheel never counts.
        engine::WheelHit hit;
        const bool onGround = collider->getGroundHit(hit) && (rear || Wheelie == 0.0f);
        anyGrounded = anyGrounded || collider->isGrounded();
        engine::GameObject* axle = wheel.axle.get();
        float axleHeight = wheel.startPos.y - bikeWheels.setting.Distance;
        if (onGround) {
            skidEffects(*this, i, hit, dt);
            if (axle != nullptr && wheel.wheel) {
                const glm::vec3 centre = wheel.wheel->transform().position();
                const float along = glm::dot(centre - hit.point, transform().up()) - collider->radius;
                axleHeight = std::clamp(axle->transform().localPosition().y - along,
                                        wheel.startPos.y - bikeWheels.setting.Distance,
                                        wheel.startPos.y + bikeWheels.setting.Distance);
            }
            body->setAngularDrag(crash ? 0.0f : 10.0f);
            grounded = true;
        } else {
            grounded = false;
            if (engine::ParticleSystem* skid = particlesOf(Particle[i])) skid->stop();
        }
        if (axle != nullptr) {
            const glm::vec3 local = axle->transform().localPosition();
            axle->transform().setLocalPosition({local.x, axleHeight, local.z});
        }
    }
    if (!anyGrounded && !wheels[0].collider.empty()) {
        // Both wheels in the air: pulled back down.
        body->setCenterOfMass({0.0f, 0.2f, 0.0f});
        body->setAngularDrag(1.0f);
        body->addForce({0.0f, -10000.0f, 0.0f});
    }
    // 9. Engine speed, capped.
    const float average = driven >= 2 ? engineSide / static_cast<float>(driven) : engineSide;
    const float ratio = gears[static_cast<std::size_t>(std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
    motorRPM = 0.95f * motorRPM + 0.05f * std::abs(average * ratio);
    if (motorRPM > 5500.0f) motorRPM = 5200.0f;
    // 10.-11. Torque and steering.
    const float baseTorque = ratio * curTorque * engineEfficiency(motorRPM);
    const float steerDivisor = std::clamp(speed / bikeSetting.maxSteerAngle, 1.0f, bikeSetting.maxSteerAngle);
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
    if (held && !crash) holdStill(*body, dt);
    // 12.
    Pitch = std::clamp((motorRPM - bikeSetting.idleRPM) / (bikeSetting.shiftUpRPM - bikeSetting.idleRPM) + 1.2f, 1.0f,
                       10.0f);
    shiftTime = moveToward(shiftTime, 0.0f, 0.1f);
    // 13. Engine sound.
    if (motorRPM < 100.0f && (Pitch == 1.0f || currentGear == 0)) {
        easeVolume(bikeSounds.IdleEngine, 1.0f, 0.1f);
        easeVolume(bikeSounds.LowEngine, 0.5f, 0.1f);
        easeVolume(bikeSounds.HighEngine, 0.0f, 0.1f);
    } else {
        easeVolume(bikeSounds.IdleEngine, 1.8f - Pitch, 0.1f);
        const bool high = ((Pitch > PitchDelay || accel > 0.0f) && shiftTime == 0.0f) ||
                          (!bikeSetting.automaticGear && motorRPM > 100.0f);
        easeVolume(bikeSounds.LowEngine, high ? 0.0f : 1.0f, 0.2f);
        easeVolume(bikeSounds.HighEngine, high ? 1.0f : 0.0f, 0.2f);
        if (engine::AudioSource* low = soundOf(bikeSounds.LowEngine)) low->pitch = Pitch;
        if (engine::AudioSource* highSound = soundOf(bikeSounds.HighEngine)) highSound->pitch = Pitch;
        PitchDelay = Pitch;
    }
    // 14.
    raceRules();
}

// A held motorcycle's way is taken off its body; once it crawls, its wheels roll with it until
// it stands and then stand with it: a standing, braked wheel holds on to the road by itself.
void BikeControl::holdStill(engine::RigidBody& body, float dt) {
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 along(velocity.x, 0.0f, velocity.z);
    const float rolling = glm::length(along);
    const float braking = heldFor_ >= kHoldDelay || speed < kHoldSpeed ? kHoldDeceleration : 0.0f;
    const float left = std::max(0.0f, rolling - braking * dt);
    if (left < rolling) body.setVelocity(along * (left / rolling) + glm::vec3(0.0f, velocity.y, 0.0f));
    if (speed >= kHoldSpeed) return;
    const float ahead = rolling > 0.0f ? glm::dot(along, transform().forward()) * (left / rolling) : 0.0f;
    for (WheelComponent& wheel : wheels) {
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        if (left > 0.0f) collider->brakeTorque = 0.0f;
        collider->setAngularVelocity(left > 0.0f ? ahead / std::max(collider->radius, 1e-3f) : 0.0f);
    }
}

float BikeControl::speedAlongHeading() const {
    const engine::RigidBody* body = physicsBody.get();
    return body != nullptr ? glm::dot(body->velocity(), transform().forward()) * tuning_->speedUnit : 0.0f;
}

// The body met something solid: the road only when the bike is down (it rides on its wheels'
// rays), the catch barrier, the other motorcycle. Triggers (lines, balloons) are no contacts.
void BikeControl::onContactEnter(const engine::Contact&) {
    if (engine::AudioSource* knock = soundOf(bikeSounds.lowCrash)) knock->play();
}

void BikeControl::boostStep(float dt) {
    if (dapatBalonBeruntung && !thisIsBot) {
        if (currentGear >= 2) {
            if (!(speed > 50.0f && shifmotor)) return;
            shifting = true;
        } else if (currentGear == 1) {
            if (!shifmotor) return;
            shiftingGearPas = true;
        } else {
            return;
        }
        if (powerShift == 0.0f) {
            shifmotor = false;
            dapatBalonBeruntung = false;
            RemoveEffectSpeedlines();
        }
        powerShift = moveToward(powerShift, 0.0f, 10.0f * dt);
        if (engine::AudioSource* nitro = soundOf(bikeSounds.nitro)) {
            nitro->volume = ease(nitro->volume, 1.0f, clamp01(10.0f * dt));
            if (!nitro->playing()) nitro->play();
        }
        curTorque = powerShift > 0.0f ? bikeSetting.shiftPower : bikeSetting.bikePower;
        for (const auto* flame : {&bikeParticles.shiftParticle1, &bikeParticles.shiftParticle2}) {
            if (engine::ParticleSystem* particles = particlesOf(*flame)) {
                particles->emissionRate() = ease(particles->emissionRate(), powerShift > 0.0f ? 50.0f : 0.0f, clamp01(10.0f * dt));
            }
        }
        return;
    }
    shifting = false;
    shiftingGearPas = false;
    if (powerShift > 20.0f) shifmotor = true;
    try {
        if (engine::AudioSource* nitro = soundOf(bikeSounds.nitro)) {
            nitro->volume = moveToward(nitro->volume, 0.0f, 2.0f * dt);
            if (nitro->volume == 0.0f) nitro->stop();
        }
        powerShift = moveToward(powerShift, 100.0f, 5.0f * dt);
        curTorque = bikeSetting.bikePower;
        for (const auto* flame : {&bikeParticles.shiftParticle1, &bikeParticles.shiftParticle2}) {
            if (engine::ParticleSystem* particles = particlesOf(*flame)) {
                particles->emissionRate() = ease(particles->emissionRate(), 0.0f, clamp01(10.0f * dt));
            }
        }
    } catch (const std::exception&) {
        engine::logInfo("Error play sound & partikel");
    }
}

}  // namespace game
