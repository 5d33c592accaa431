// The motorcycle controller of every race motorcycle, the player's and the bots'.
//
// This file holds its data and its set-up: on creation it builds the two wheel colliders and
// applies the profile's upgrade stats; before its first frame it applies the bore-up, takes
// the player's entry stake, rolls the engine blow and switches the start preview on. The
// drive loop, the race rules and the inputs come with their own files of the same class.
#pragma once

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/profile/race_outcome.h"
#include "game/race/bike_setting.h"
#include "game/race/drive_model.h"
#include "game/race/gun_trigger.h"
#include "game/race/motor_tuning.h"
#include "game/race/race_bike.h"

namespace game {

enum class ControlMode : int { simple = 1, touch = 2 };

class BikeControl : public RaceBike {
public:
    // Race state; the drive state and the race's end flags come with the base (race_bike.h).
    int boreup = 0;
    int taruhan = 1000;
    std::string motor_type;      // suffix of the stat keys (template value)
    bool StaticWheels = false;
    bool ButtonGasPressed = false;
    bool isPractice = false;
    ControlMode controlMode = ControlMode::simple;
    bool activeControl = false;
    int last_point_target = 0;
    engine::ObjectHandle SpeedLines;
    BikeSetting bikeSetting;
    bool dapatBalonBeruntung = false;
    bool shiftingGearPas = false;
    // The gun: its model (template value), a flag nothing reads, and the trigger the fire
    // button and key pull (set when an armed motorcycle's template is built; empty otherwise).
    engine::ObjectHandle gun;
    bool useGun = true;
    engine::Handle<GunTrigger> GunController;

    // The player's keys are not read (a replay drives this motorcycle).
    bool keysIgnored = false;
    // The random draw of the set-up (0..99), kept for the log and for tests.
    int boreupRoll = -1;
    // The tyre grip the engine level adds (set up by LoadStat): every grip the gear rating sets
    // keeps it, so an engine upgrade still acts after the first manual shift.
    float engineLevelGrip = 0.0f;
    // What the set-up applied (model, levels held to their caps, bore-up, engine blow); the
    // player's goes into the race's outcome record when the race starts.
    RiderMachine machine;
    // Gear presses so far, refused ones included, whatever pressed them (buttons, keys, a
    // driver): a race recording notes when each came.
    int shiftUpPresses = 0;
    int shiftDownPresses = 0;

    void onCreate() override;
    void onStart() override;
    // A player's motorcycle that goes with its scene pays a win decided but not yet paid.
    void onDestroy() override;
    // The drive loop (bike_control_drive.cpp).
    void onUpdate() override;
    void onFixedUpdate() override;
    void onContactEnter(const engine::Contact& contact) override;  // the knock of `bikeSounds.lowCrash`

    engine::RigidBody* getRigiBody() const { return physicsBody.get(); }
    engine::RigidBody* getBikeRB() const { return physicsBody.get(); }
    float GetSpeed() const { return speed; }
    // The body's velocity along the motorcycle's heading, in the unit of `speed`: negative
    // while it rolls backward.
    float speedAlongHeading() const override;
    const BikeSetting& settings() const override { return bikeSetting; }
    bool IsBot() const { return thisIsBot; }
    bool IsAutomaticGear() const { return bikeSetting.automaticGear; }
    void AddEffectSpeedlines();
    void RemoveEffectSpeedlines();
    void CallMe();

    // The engine-blow roll of the set-up: a bore-up `level` and a draw `r` in 0..99.
    static bool rollsEngineBlow(int level, int r);
    // The grip a bore-up level adds to the tyres' stiffness base, by the motor type's record.
    float boreupGrip(int level) const;
    // The tuning record of `motor_type`, chosen on creation.
    const MotorTuning& tuning() const { return *tuning_; }

    // Re-applies suspension and friction to both wheels with friction stiffness `value`.
    void UpdateStiffness(float value);

    // Gears (bike_control_gears.cpp). A manual up-shift is rated by the engine speed: GOOD
    // (4000..4700 rpm) raises the grip bonus, BAD (4800 and up) halves the grip.
    void ShiftUp() override;
    void ShiftDown() override;
    // The lucky balloon's boost.
    void AddThurst();
    // The throttle button.
    void GasMotor() { ButtonGasPressed = true; }
    void UnGasMotor() { ButtonGasPressed = false; }
    // The steering target of the touch controls: -1 full left .. 1 full right.
    void Steer(float val) { steerAmount = val; }
    void BikeSteer(float amount) { steerAmount = amount; }
    // Holds a finished, disqualified or crashed motorcycle.
    void StopBike();

    // Inputs (bike_control_input.cpp). For an external driver: throttle, steering target and
    // the hand brake (on from b >= 1.5). On the player's motorcycle the throttle button's state
    // overwrites `accelFwd` in the next frame.
    void AccelerateCart(float accel, float steer, float b);
    // Pull and release the gun's trigger; with no gun they log "failed fire" / "failed stop
    // fire" and change nothing.
    void Fire();
    void StopFire();

    // Race rules (bike_control_rules.cpp). The first finisher wins; a winning player is paid
    // the stake 5 s after the line (3 s grace for the rival, 2 s to the alert).
    void IM_WINNER();
    void SetLoseByPelanggaran();
    void ForceCrash();
    void AddCheckPoint();
    int GetLastPositionPoint() const { return last_point_target; }
    glm::vec3 racePosition() const;  // the visible body's world position

private:
    void applyWheelSettings(engine::WheelCollider& collider, float frictionStiffness) const;
    void LoadStat();
    // The player's machine into the race's outcome record (model, levels, bore-up, blow).
    void publishMachine();
    int getStat(const std::string& key) const;
    void boostStep(float dt);
    void holdStill(engine::RigidBody& body, float dt);
    float heldFor_ = 0.0f;  // seconds since the motorcycle was finished or disqualified
    const MotorTuning* tuning_ = &motorTuning(0);
    engine::Routine StartTimer();
    engine::Routine WaitOtherFinish(bool playerWin);
    engine::Routine displayResultGame(bool playerWin);
    void raceRules();
    // The player's keys, read every frame while `activeControl` is set: D and A steer,
    // Left/Right Shift change gear on a manual box, W or Up is the throttle and S or Down
    // the brake; Space is the gun's trigger while held.
    void readKeys();
};

}  // namespace game
