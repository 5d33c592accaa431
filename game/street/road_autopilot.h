// A stand-in for the street player's thumbs: rides the player's road motorcycle
// (`BikeControlRoad`) through what a player has, so a street race can be played headless and
// its outcome measured, as `RaceAutopilot` does on the drag strip.
//
// - Throttle: `accelFwd` 1 while the race is on (the held "Accel" button); "idle" never opens
//   it; "jump" opens it and engages first gear as soon as the motorcycle stands on the grid,
//   so it is over the false-start line (25 m ahead of the player's lane) before the third light.
// - Gears: `ShiftUp()` inside the style's window of the manual box
//   (`RaceAutopilot::shiftWindow`), letting go of the throttle when the revs are above it.
// - Steering: only the on-screen Left/Right (`buttonSteer` -1, 0 or 1). It aims at a point a
//   look-ahead ahead on the chain of the road's target points (`targetsRoadRace::instance`, on
//   the road's middle, which the traffic's lanes leave free), moved into the clearest lane
//   when a body is on the way (`RoadDodge`, as the bots do), and taps the buttons: the wanted
//   correction (the angle to that point, plus how fast it swings, over
//   `kFullCorrectionAngle`) is held as a share of the frames, the way a player taps rather than holds.
// - Wedged (in gear in the race but at a walking pace for `kWedgedTime`: its nose
//   against a car, an obstacle or the railing), it backs off as a player would: down into
//   reverse, the brake (which drives backward in reverse) with the steering turned the other
//   way for `kBackingTime`, which swings the nose back toward the road, then up into first and
//   on (a manual box: the street template's).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/race/race_autopilot.h"
#include "game/street/bike_control_road.h"

namespace game {

class RoadRiderControls;

class RoadAutopilot : public engine::Component {
public:
    // The steering hand's tuning.
    static constexpr float kMinLookAhead = 18.0f;         // metres ahead on the road
    static constexpr float kLookAheadPerSpeed = 0.7f;     // and this many seconds of the speed (m/s)
    static constexpr float kFullCorrectionAngle = 6.0f;  // degrees off the aim that hold a button
    static constexpr float kSwingDamping = 0.3f;          // seconds of the aim's swing added
    static constexpr float kCrawlSpeed = 10.0f;           // below it (the unit of `speed`) it changes down
    static constexpr float kWedgedSpeed = 3.0f;           // below it in gear: not getting on
    static constexpr float kWedgedTime = 1.5f;            // seconds of that before it backs off
    static constexpr float kBackingTime = 1.5f;           // seconds in reverse

    DriverStyle style = DriverStyle::good;

    // The player's motorcycle once it is found (empty before).
    BikeControlRoad* bike() const { return bike_.get(); }
    int upShiftsPressed() const { return upShifts_; }
    int backOffs() const { return backOffs_; }  // times it was wedged and backed off
    // Where it aims on the road (world), for tests and inspection.
    glm::vec3 aimPoint() const { return aim_; }

    void onUpdate() override;

    // The button to hold this frame for a wanted correction in [-1, 1], carrying what taps have
    // not yet given in `owed` (a first-order sigma-delta: the buttons' average is the correction).
    static float tapButton(float correction, float& owed);

private:
    bool findBike();
    void gas(BikeControlRoad& bike, bool on);
    void brakeButton(BikeControlRoad& bike, bool on);
    void steerButton(BikeControlRoad& bike, float held);
    void driveGears(BikeControlRoad& bike);
    void steer(BikeControlRoad& bike);
    // Whether it is backing off a wedge this frame (it then has the gears and the steering).
    bool backOff(BikeControlRoad& bike);
    // The point `distance` metres down the chain from the motorcycle's place on it.
    glm::vec3 roadAhead(const glm::vec3& at, float distance);
    // Point `index` of the chain (world) into `at`; false when the slot is missing or empty.
    static bool chainPoint(int index, glm::vec3& at);

    engine::Handle<BikeControlRoad> bike_;
    engine::Handle<RoadRiderControls> controls_;  // the motorcycle's buttons, when it has them
    int segment_ = 0;     // the chain's segment (point i to i + 1) the motorcycle is along
    float owed_ = 0.0f;   // the taps' carry
    float lastAngle_ = 0.0f;
    float lane_ = 0.0f;   // metres across the aim, + right
    bool hasLastAngle_ = false;
    glm::vec3 aim_{0.0f};
    int upShifts_ = 0;
    bool jumped_ = false;
    float wedgedFor_ = 0.0f;   // seconds at a walking pace in gear
    enum class Backing { no, downToReverse, reversing, upToFirst };
    Backing backing_ = Backing::no;
    float backingFor_ = 0.0f;  // seconds left in reverse
    float backSteer_ = 0.0f;   // the button held while backing
    int backOffs_ = 0;
};

}  // namespace game
