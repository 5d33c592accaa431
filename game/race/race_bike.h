// What the race camera and its dashboard read of the motorcycle they follow, whichever
// controller drives it: the drag controller (`BikeControl`) or the street's road controller.
// Both carry the drive state (drive_model.h) under the same names and end a race the same way
// (finished, or disqualified); their settings hold the camera's viewpoints, the rider and the
// gearbox. The rider animation, the AI riders and the drag race's buttons stay with
// `BikeControl`: only what every race motorcycle has is here.
#pragma once

#include "engine/core/component.h"
#include "game/race/bike_setting.h"
#include "game/race/drive_model.h"

namespace game {

class RaceBike : public engine::Component, public DriveState {
public:
    bool gameOn = false;       // the lights are through
    bool pelanggaran = false;  // disqualified (a false start, a crash, a blown engine)
    bool meFinish = false;     // over the line

    // The motorcycle's settings (its controller's own record).
    virtual const BikeSetting& settings() const = 0;
    // The body's velocity along the motorcycle's heading, in the unit of `speed`: negative
    // while it rolls backward.
    virtual float speedAlongHeading() const = 0;
    // The gearbox, as its buttons change it.
    virtual void ShiftUp() = 0;
    virtual void ShiftDown() = 0;
};

}  // namespace game
