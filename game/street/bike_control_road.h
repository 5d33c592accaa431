// The road controller of a street-race motorcycle: the wheel, gear, engine-speed and wheelie
// model of the drag controller (`BikeControl`), shared in game/race/drive_model.h, steered on
// the road by tilt, with the stake settled once at the end of the race and the false start and finish decided by the
// motorcycle's own position against its race mode's lines.
//
// It is a component of its own, not a subclass: a template carries either `BikeControl` or
// this, and the AI riders and the rider animation only know `BikeControl`. What differs from
// the drag controller:
// - no coins at the start; a win credits `taruhan`, a defeat, a false start or a blown engine
//   debits it, and a race debits it at most once, whichever motorcycle's sequence comes later;
// - both tyres get the full `bikeSetting.stiffness` on creation; no upgrade stats are loaded;
// - the rear tyre's grip is `stiffness` ÷ `slip` every step (braking raises `slip` and softens
//   it), with `slip` read as at least 1, since it starts at 0;
// - no boost, no gun, no throttle buttons, no checkpoints: the throttle of the touch mode
//   comes from `accelFwd` / `accelBack`, which another component sets (RoadRiderControls);
// - the player's steering target is the tilt (the device's acceleration along x: the phone's
//   sensor, a game controller's accelerometer, or the keys emulating it on a desktop), or a
//   held on-screen steering button; every steering target is held inside the steering limit;
// - the false start and the finish follow the race mode's row (street: z past the line);
// - the engine blows on a non-idle step in second gear above 4979 rpm, 10 in 100 per step,
//   when the set-up armed it; the bore-up is lost and the race with it.
// The stopwatch of the street race (`RaceClock`) starts with the player's third light and
// stops at the player's own finish only.
#pragma once

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/profile/race_mode.h"
#include "game/race/bike_control.h"
#include "game/race/bike_setting.h"
#include "game/race/drive_model.h"
#include "game/race/motor_tuning.h"
#include "game/race/race_bike.h"

namespace game {

// The road controller's settings: those of the drag controller but a higher (unused) shift
// power; `stiffnessBonus` is never read.
struct RoadBikeSetting : BikeSetting {
    RoadBikeSetting() { shiftPower = 150.0f; }
};

// The tilt steering target for a device acceleration along x (in g): full lock past ±0.1 g.
inline constexpr float kTiltDeadBand = 0.1f;
constexpr float tiltSteer(float accelerationX) {
    return accelerationX > kTiltDeadBand ? 1.0f : (accelerationX < -kTiltDeadBand ? -1.0f : 0.0f);
}

// The engine blows in this gear at or above this engine speed, with this chance per step.
inline constexpr int kEngineBlowGear = 2;
inline constexpr float kEngineBlowRpm = 4979.0f;
inline constexpr int kEngineBlowStepMaxRoll = 9;  // a draw 0..99 at most this blows it

// The road's rules by position: strictly past the row's false-start line before the lights
// are through, and strictly past its finish line (none: no finish by position).
bool pastFalseStartLine(const RaceModeInfo& track, const glm::vec3& position);
bool pastFinishLine(const RaceModeInfo& track, const glm::vec3& position);

class BikeControlRoad : public RaceBike {
public:
    // The player's road motorcycle of the running race (the on-screen controls find it here).
    static inline engine::Handle<BikeControlRoad> player;

    // Race state, as the drag controller's; the drive state and the end flags come with the base.
    bool startTimer = false;
    double timerIncrementValue = 0.0;  // reserved, as the drag controller's
    double startTime = 0.0;            // reserved
    double timer = 7.0;                // reserved
    int boreup = 0;
    int taruhan = 500;
    float last_steer = 0.0f;
    std::string motor_type;  // the model's name (template value); "rxking" keeps its engine pitch
    ControlMode controlMode = ControlMode::simple;
    bool activeControl = false;
    RoadBikeSetting bikeSetting;
    bool increaseSpeed = false;
    std::array<float, 22> efficiencyTable = kEfficiencyTable;
    float efficiencyTableStep = kEfficiencyTableStep;
    float deltaRotation1 = 0.0f;
    float deltaRotation2 = 0.0f;

    // Ours: a held on-screen steering button (-1, 0, 1); it wins over the tilt while held.
    float buttonSteer = 0.0f;
    // The set-up's draw (0..99), kept for the log and tests.
    int boreupRoll = -1;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onContactEnter(const engine::Contact& contact) override;  // logs "OnCollisionEnter"
    // A player's motorcycle that goes with its scene settles a decided, unsettled race.
    void onDestroy() override;

    void ShiftUp() override;    // as the drag controller's, without its click and its gear rating
    void ShiftDown() override;  // as the drag controller's
    const BikeSetting& settings() const override { return bikeSetting; }
    float speedAlongHeading() const override;
    float GetSpeed() const { return speed; }
    bool IsBot() const { return thisIsBot; }
    // The result sequence of the first finisher (3 s, then the result 2 s later).
    engine::Routine WaitOtherFinish(bool playerWin);
    void CallMe();
    // Holds an ended motorcycle: throttle -4 (brakes), gear 0, the engine back to idle.
    void StopBike();

    // The race mode's row the rules read: onStart takes the launcher's mode's.
    void setTrack(const RaceModeInfo& row) { track_ = &row; }
    const RaceModeInfo& track() const { return *track_; }
    // Where the rules see the motorcycle: the visible body's world position (the root's without one).
    glm::vec3 racePosition() const;

    // The steering target of the frame, held inside the steering limit.
    float steerTarget() const;
    // The rear tyre's grip for the present slip.
    float rearStiffness() const;

private:
    void applyBoreup();
    void publishMachine();
    engine::Routine StartTimer();
    engine::Routine displayResultGame(bool playerWin);

    // The frame's steps (bike_control_road_drive.cpp).
    void readTilt();
    void leanAndWheelie(float dt);
    // The physics step's steps.
    void readControls();
    void wheelStep(engine::RigidBody& body, float dt, float& engineSide, int& driven);
    void engineSound();
    void engineBlowCheck();
    // The race rules after the step (bike_control_road_rules.cpp).
    void raceRules();
    void falseStart();
    void finish();
    // Coins: the stake leaves the wallet once a race, whoever asks.
    void debitStake();

    const MotorTuning* tuning_ = &motorTuning(0);
    const RaceModeInfo* track_ = &kOtherRaceMode;
    bool stakeDebited_ = false;  // without a race record, this motorcycle's own memory of it
    bool endLogged_ = false;     // the end of the race is logged once, not every frame
};

}  // namespace game
