// The four records. See motor_tuning.h.
//
// What decides a drag run in this model: the rear tyre spins whenever the engine's torque,
// which builds up to ten times its base, beats the tyre's grip, and a spinning tyre pushes far
// less than a gripping one. So the grip (`stiffness`, raised by every GOOD shift, dropped by
// every other manual shift) sets the pace off the line and through the low gears, and the
// engine's power only counts once the tyre grips, in the upper gears. Powers are set so that
// the tyre holds there; the boost of a lucky balloon doubles the power for its five seconds.
#include "game/race/motor_tuning.h"

#include <algorithm>
#include <cstddef>

namespace game {

namespace {

// What the four models share; each model below sets what makes it differ.
constexpr MotorTuning kShared{
    .motorType = "",
    .mass = 0.0f,
    .shiftCentre = {0.0f, -0.6f, 0.0f},
    .speedUnit = 2.7f,
    .bikePower = 0.0f,
    .shiftPower = 0.0f,
    .idleRPM = 700.0f,
    .shiftDownRPM = 1500.0f,
    .shiftUpRPM = 4000.0f,
    .gears = {-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f},
    .LimitForwardSpeed = 1220.0f,  // far past any strip's trap speed: no limiter in a race
    .LimitBackwardSpeed = 60.0f,
    .brakePower = 8000.0f,
    .slipBrake = 3.0f,
    .coastBrakeTorque = 3000.0f,
    .limiterBrakeTorque = 2000.0f,
    .maxWheelie = 40.0f,
    .speedWheelie = 30.0f,
    .maxSteerAngle = 30.0f,
    .maxTurn = 1.5f,
    .wheelRadius = 0.3f,
    .wheelWeight = 0.0f,
    .suspensionDistance = 0.2f,
    .springs = 35000.0f,
    .dampers = 4000.0f,
    .stiffness = 0.0f,
    .startGripShare = 0.5f,
    // Forward grip falls away early and far, so a spinning rear pushes little; sideways it holds
    // longer, so the bike keeps its line while the rear spins.
    .forwardFriction = {.extremumSlip = 0.4f, .asymptoteSlip = 0.8f, .asymptoteValue = 0.5f},
    .sidewaysFriction = {.extremumSlip = 0.2f, .asymptoteSlip = 0.5f, .asymptoteValue = 0.75f},
    .gripPerEngineLevel = 0.2f,
    .powerPerTyreLevel = 20.0f,
    .massPerShockLevel = 20.0f,
    .massPerFrameLevel = 20.0f,
    .maxStatLevel = 5,
    .maxWeightStatLevel = 2,  // 80 kg off at most: the lightest (128 kg) keeps 48
    .boreupGrip = {{{50, 1.2f}, {40, 0.9f}, {30, 0.8f}, {20, 0.5f}}},
};

constexpr MotorTuning model(const char* motorType, float mass, float power, float wheelWeight, float grip) {
    MotorTuning tuning = kShared;
    tuning.motorType = motorType;
    tuning.mass = mass;
    tuning.bikePower = power;
    tuning.shiftPower = 2.0f * power;  // the boost doubles the power
    tuning.wheelWeight = wheelWeight;
    tuning.stiffness = grip;
    return tuning;
}

constexpr std::array<MotorTuning, kMotorCount> kTunings = {{
    //     motor type  mass (kg)  power  wheel (kg)  grip
    // Beat Original: a light automatic scooter, quick off the line, short of top end.
    model("beat", 130.0f, 7.2f, 12.0f, 1.6f),
    // CB 100: an old commuter, heavy and weak: the slowest.
    model("cb100", 140.0f, 6.5f, 12.0f, 1.4f),
    // Metic Modif: a tuned scooter on sticky tyres.
    model("metic", 128.0f, 8.5f, 12.0f, 1.9f),
    // Ninja R Modif: the two-stroke sports bike, the strongest and the grippiest: the fastest,
    // and the bot's mount.
    model("ninja", 160.0f, 11.0f, 14.0f, 2.3f),
}};

}  // namespace

const MotorTuning& motorTuning(int motorIndex) {
    return kTunings[static_cast<std::size_t>(std::clamp(motorIndex, 0, kMotorCount - 1))];
}

const MotorTuning& motorTuning(std::string_view motorType) {
    for (const MotorTuning& tuning : kTunings) {
        if (motorType == tuning.motorType) return tuning;
    }
    return kTunings[0];
}

}  // namespace game
