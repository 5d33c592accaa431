// A stand-in for the player's thumbs: drives the player's motorcycle through the controls a
// player has (the throttle button, gear up and down, the steering buttons), so a race can be
// played headless and its outcome measured.
//
// Styles: "good" changes up inside the GOOD window of the manual gearbox, "bad" at 4800 rpm
// or above, "plain" below 4000 rpm; "idle" never opens the throttle; "jump" opens it and
// engages first gear after the second light, before the third. When a shift is due but the
// engine runs above the style's window, the driver lets go of the throttle until the revs
// fall back into it (a revved engine in neutral sits at 5200 rpm). Each driver holds its
// lane with the steering buttons; with `takeBalloon` it steers through the green balloon
// (the object named "BalonHijau") and back.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/race/bike_control.h"

namespace game {

enum class DriverStyle { good, bad, plain, idle, jump };

// "good", "bad", ... to the style; false for an unknown word.
bool parseDriverStyle(const std::string& word, DriverStyle& style);

// What a driver's hand does on a manual box this frame: keep the throttle open, let go of it
// until the revs fall back into the style's window, or change up (and keep it open).
enum class GearHand { gas, liftOff, shiftUp };
// `shiftDue`: the box can go up now (in neutral or below the top gear, its shift delay over).
GearHand upShiftHand(DriverStyle style, bool shiftDue, float rpm);

class RaceAutopilot : public engine::Component {
public:
    DriverStyle style = DriverStyle::good;
    bool takeBalloon = false;

    // The engine speeds at which a style changes up: [low, high].
    struct ShiftWindow {
        float low, high;
    };
    static ShiftWindow shiftWindow(DriverStyle style);

    // The player's motorcycle once it has been spawned (empty before).
    BikeControl* bike() const { return bike_.get(); }
    int upShiftsPressed() const { return upShifts_; }

    void onUpdate() override;

private:
    bool findBike();
    void driveGears(BikeControl& bike);
    void steer(BikeControl& bike);

    engine::Handle<BikeControl> bike_;
    engine::ObjectHandle balloon_;
    glm::vec3 lane_{0.0f};     // where the bike was spawned
    glm::vec3 ahead_{0.0f};    // the strip's direction
    glm::vec3 across_{0.0f};   // the bike's right at the spawn
    int upShifts_ = 0;
    bool jumped_ = false;
};

}  // namespace game
