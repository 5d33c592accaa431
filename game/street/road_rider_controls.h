// The player's hands on the road motorcycle (`BikeControlRoad`, touch mode): the throttle and
// the brake, which the road controller never sets for the player, and the on-screen steering
// and gear buttons.
//
// RoadRiderControls sits on the player's road motorcycle. Every frame it sets the throttle
// (`accelFwd` 1 while the "Accel" button, W or Up is held) and the brake (`accelBack` -1 while
// "Brake", S or Down is held), and the held steering button (`buttonSteer`), which wins over
// the tilt. RoadDriveButton sits on each on-screen button beside its engine::Button and acts
// by the button object's name: "Accel", "Brake", "Left", "Right" while held, "GearUp" and
// "GearDown" on the press. It reaches the player's motorcycle through BikeControlRoad::player;
// without one a press does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace game {

class BikeControlRoad;

class RoadRiderControls : public engine::Component {
public:
    // Held on-screen buttons.
    bool accelHeld = false;
    bool brakeHeld = false;
    float steerHeld = 0.0f;  // -1 "Left", 1 "Right"; the last press or release wins

    void onUpdate() override;

    // The controls of the player's road motorcycle, or nullptr.
    static RoadRiderControls* ofPlayer();
};

class RoadDriveButton : public engine::Component {
public:
    void onCreate() override;
    void onDestroy() override;
    void OnPointerDown();
    void OnPointerUp();

private:
    engine::ListenerId downListener_ = 0;
    engine::ListenerId upListener_ = 0;
};

}  // namespace game
