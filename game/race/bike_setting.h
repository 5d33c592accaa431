// The records a motorcycle template fills in for its controller: wheels and axles, lights,
// sounds, particles, surfaces and the tuning numbers of the model, copied from its record
// (motor_tuning.h). The defaults are the controller's own, for a controller no template fills;
// every template sets the pieces it has (docs/race.md).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"

namespace game {

struct WheelSetting {
    float Radius = 0.3f;     // wheel collider radius, m
    float Weight = 1000.0f;  // wheel collider mass, kg (spin inertia only)
    float Distance = 0.2f;   // suspension travel, m; also the clamp of the axle movement
};

struct ConnectWheel {
    engine::ObjectHandle wheelFront, wheelBack;  // the visible wheels
    engine::ObjectHandle AxleFront, AxleBack;    // fork and swing-arm ends
};

struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
};

struct BikeLights {
    std::vector<engine::ObjectHandle> brakeLights;
};

struct BikeSounds {
    engine::ObjectHandle IdleEngine, LowEngine, HighEngine, lowCrash, nitro, switchGear;
};

struct BikeParticles {
    std::string brakeParticleTemplate;  // resource path of the per-wheel skid effect
    engine::ObjectHandle shiftParticle1, shiftParticle2;
};

// One surface of the skid-effect table, matched by the tag of the collider under a wheel.
// The clips are owned by the game's sound bank and outlive every motorcycle.
struct HitGround {
    std::string tag = "street";
    bool grounded = false;  // the effect and the rolling sound also run while merely rolling
    const engine::AudioClip* brakeSound = nullptr;   // skid sound on this surface
    const engine::AudioClip* groundSound = nullptr;  // rolling sound on this surface
    glm::vec4 brakeColor{1.0f};                      // start colour of the skid particles
};

struct BikeSetting {
    bool showNormalGizmos = false;
    std::vector<HitGround> hitGround;
    engine::ObjectHandle bikerMan;
    std::vector<engine::ObjectHandle> cameraSwitchView;
    engine::ObjectHandle MainBody;  // the visible body; its world position is the race position
    engine::ObjectHandle bikeSteer;
    float maxWheelie = 40.0f;
    float speedWheelie = 30.0f;
    float slipBrake = 3.0f;
    float springs = 35000.0f;
    float dampers = 4000.0f;
    float bikePower = 120.0f;
    float shiftPower = 50.0f;
    float brakePower = 8000.0f;
    glm::vec3 shiftCentre{0.0f, -0.6f, 0.0f};
    float maxSteerAngle = 30.0f;
    float maxTurn = 1.5f;
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 4000.0f;
    float idleRPM = 700.0f;
    float stiffness = 1.0f;
    float stiffnessBonus = 1.0f;
    bool automaticGear = true;
    std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
    float LimitBackwardSpeed = 60.0f;
    float LimitForwardSpeed = 1220.0f;
};

// Engine efficiency by engine speed: entry i covers 250·i up to 250·(i + 1) rpm.
inline constexpr std::array<float, 22> kEfficiencyTable = {0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f,
                                                           1.0f, 0.95f, 0.8f,  0.7f, 0.6f,  0.5f, 0.45f, 0.4f,
                                                           0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
inline constexpr float kEfficiencyTableStep = 250.0f;

// The table's factor at `motorRPM`: the index truncated toward zero and held in 0..21.
float engineEfficiency(float motorRPM);

}  // namespace game
