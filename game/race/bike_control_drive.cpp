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
using drive::easeVolume;
using drive::particlesOf;
using drive::soundOf;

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
        if (!drive::botThrottle(*this)) return;
    } else {
        accelFwd = !ButtonGasPressed ? 0.0f : (bikeSetting.automaticGear ? 1.0f : 5.0f);
    }
    // A frame that moved no game time (the race is paused) turns and leans nothing: the body's
    // turns are not exact, and a paused race must go on as if it had never stopped.
    if (dt <= 0.0f) return;
    // 2. Ended.
    if (meFinish || pelanggaran) {
        StopBike();
        if (engine::RigidBody* body = physicsBody.get()) body->setAngularVelocity(glm::vec3(0.0f));
        return;
    }
    readKeys();  // 3. The player's keys.
    drive::steerAndLean(*this, dt);  // 4.-6. Handlebar and lean.
    // 7. Crashed.
    if (crash) {
        currentGear = 0;
        StopBike();
        return;
    }
    drive::readFlip(*this);  // 8. Upside down?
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
    drive::turnBody(*this);  // 10. The visible body pitches and leans.
}

void BikeControl::onFixedUpdate() {
    engine::RigidBody* body = physicsBody.get();
    if (body == nullptr) return;
    const float dt = world().time().deltaTime;
    // 1. Speed in the game's unit.
    magnitudeDebug = glm::length(body->velocity());
    speed = magnitudeDebug * tuning_->speedUnit;
    drive::holdUpright(*this, *body);  // 2. Upright, or tumbling after a crash.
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
    drive::brakeLights(*this);                                 // 4.
    if (bikeSetting.automaticGear) drive::automaticGearbox(*this);  // 5.
    // 6.-7. Reverse, and the engine speed the throttle asks for.
    const bool held = meFinish || pelanggaran;
    heldFor_ = held ? heldFor_ + dt : 0.0f;
    drive::reverseAndWantedRpm(*this, held);

    // 8. The wheels, front then rear, with their skid effects and the boost.
    float engineSide = 0.0f;
    int driven = 0;
    drive::driveWheels(
        *this, *body, dt, *tuning_, engineSide, driven,
        [this, dt](std::size_t, engine::WheelCollider&) { boostStep(dt); },
        [this, dt](std::size_t i, const engine::WheelHit& hit) { skidEffects(*this, i, hit, dt); },
        [this](std::size_t i) {
            if (engine::ParticleSystem* skid = particlesOf(Particle[i])) skid->stop();
        });
    // 9.-11. Engine speed, torque and steering.
    const float ratio = drive::engineSpeed(*this, engineSide, driven);
    drive::torqueAndSteering(*this, *tuning_, ratio, held);
    if (held && !crash) holdStill(*body, dt);
    drive::pitchStep(*this);  // 12.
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
        drive::fadeBoost(*this, dt);
    } catch (const std::exception&) {
        engine::logInfo("Error play sound & partikel");
    }
}

}  // namespace game
