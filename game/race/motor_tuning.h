// The tuning of the catalogue motorcycles (indices 0 to 3): every number that makes a model ride
// the way it does, one record per model. A template copies the record into its controller's
// BikeSetting and WheelSetting; the controller's set-up and drive loop read the rest of it (tyre
// friction curves, upgrade and bore-up factors, speed unit, engine and limiter braking) from the
// record of its `motor_type`. Measured time slips are in docs/tuning.md.
#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "game/profile/motor_index.h"

namespace game {

// A wheel collider's friction curve; the extremum value stays the collider's own.
struct FrictionCurveTuning {
    float extremumSlip;
    float asymptoteSlip;
    float asymptoteValue;
};

// From bore-up `level` on, the tyres' stiffness base gains `grip`.
struct BoreupGripStep {
    int level;
    float grip;
};

struct MotorTuning {
    const char* motorType;  // the motor type text: suffix of the stat keys

    // Body.
    float mass;              // kg, rider included
    glm::vec3 shiftCentre;   // centre of mass while up: low, so a hard lift-off does not tip it
    float speedUnit;         // the game's speed per m/s; every speed threshold is in this unit

    // Engine and gearbox.
    float bikePower;                      // torque scale: base torque = ratio × power × efficiency
    float shiftPower;                     // the power while a balloon's boost runs
    float idleRPM;                        // engine speed in neutral and under the launch brake
    float shiftDownRPM;                   // automatic box: down-shift below this
    float shiftUpRPM;                     // automatic box: up-shift above this; top of the pitch scale
    std::array<float, 6> gears;           // ratios: 0 reverse/neutral, 1..5 forward, descending
    float LimitForwardSpeed;              // no drive torque in gear 1 and up from this speed
    float LimitBackwardSpeed;             // no drive torque in gear 0 from this speed

    // Brakes.
    float brakePower;          // brake torque under the brake input
    float slipBrake;           // where the rear's slip heads under throttle and hand brake
    float coastBrakeTorque;    // engine braking on both wheels with the throttle shut
    float limiterBrakeTorque;  // brake of the drive wheel at a speed limit

    // Wheelie and steering.
    float maxWheelie;     // degrees of front-wheel lift at most
    float speedWheelie;   // lift rate of the boost's wheelie
    float maxSteerAngle;  // front-wheel steering limit, also the steering fall-off divisor
    float maxTurn;        // body lean per degree of handlebar

    // Wheels and suspension.
    float wheelRadius;         // m
    float wheelWeight;         // kg: the wheels' spin inertia only
    float suspensionDistance;  // m of travel, also the clamp of the axle movement
    float springs;
    float dampers;

    // Tyres. The grip a race starts with is startGripShare × stiffness; a GOOD shift adds 1 to it,
    // any other manual shift drops it back.
    float stiffness;       // friction stiffness base
    float startGripShare;  // share of the base the tyres hold off the line and after a missed shift
    FrictionCurveTuning forwardFriction;
    FrictionCurveTuning sidewaysFriction;

    // Upgrades (profile stat levels of this motor type) and the bore-up.
    float gripPerEngineLevel;   // the engine level raises grip, not power
    float powerPerTyreLevel;    // the tyre level raises power, not grip
    float massPerShockLevel;    // kg taken off per suspension level
    float massPerFrameLevel;    // kg taken off per frame level
    // The highest level a purchase reaches: of the engine and tyre levels, and of the shock and
    // frame levels, which take weight off (both at their cap leave well over a third of the
    // mass). The set-up clamps the levels it reads to them, so a hand-edited store cannot take
    // the mass to zero either.
    int maxStatLevel;
    int maxWeightStatLevel;
    std::array<BoreupGripStep, 4> boreupGrip;  // highest level first; below the last, nothing
};

// The record of catalogue motorcycle `motorIndex`, held in 0..3.
const MotorTuning& motorTuning(int motorIndex);
// The record of the motor type text ("beat", "cb100", "metic", "ninja"); any other text rides
// on motorcycle 0's.
const MotorTuning& motorTuning(std::string_view motorType);


}  // namespace game
