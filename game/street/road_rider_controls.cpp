// The player's throttle, brake, steering and gear buttons on the road. See road_rider_controls.h.
#include "game/street/road_rider_controls.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "game/street/bike_control_road.h"

namespace game {

// Resolves the player's motorcycle afresh on each call, so nothing goes stale when the player
// changes. The result is null both when there is no player and when its motorcycle carries no
// controls, so callers test it once for both.
RoadRiderControls* RoadRiderControls::ofPlayer() {
    BikeControlRoad* bike = BikeControlRoad::player.get();
    return bike != nullptr ? bike->getComponent<RoadRiderControls>() : nullptr;
}

// Rewrites throttle, brake and steering on every update, so a value other code puts in them lasts
// only until the next one. A bot's motorcycle is left alone.
void RoadRiderControls::onUpdate() {
    BikeControlRoad* bike = getComponent<BikeControlRoad>();
    if (bike == nullptr || bike->thisIsBot) return;
    // Local copies, so that a key counts for this frame only and never latches into the held
    // flags, which only the button events change.
    bool gas = accelHeld;
    bool back = brakeHeld;
    if (const engine::Input* input = engine::findInput(world())) {
        using engine::Key;
        gas = gas || input->key(Key::W) || input->key(Key::Up);
        back = back || input->key(Key::S) || input->key(Key::Down);
    }
    // Throttle and brake do not cancel each other: with both held the motorcycle gets 1 and -1
    // together.
    bike->accelFwd = gas ? 1.0f : 0.0f;
    bike->accelBack = back ? -1.0f : 0.0f;
    bike->buttonSteer = steerHeld;
}

void RoadDriveButton::onCreate() {
    auto* button = getComponent<engine::Button>();
    if (button == nullptr) {
        engine::logWarning("RoadDriveButton on '", gameObject().name(), "': no button to listen to");
        return;
    }
    // The listeners capture a handle rather than `this`, so an event that arrives after the
    // component is gone finds null and does nothing.
    const engine::Handle<RoadDriveButton> self(this);
    downListener_ = button->onPointerDown.add([self] {
        if (RoadDriveButton* press = self.get()) press->OnPointerDown();
    });
    upListener_ = button->onPointerUp.add([self] {
        if (RoadDriveButton* press = self.get()) press->OnPointerUp();
    });
}

void RoadDriveButton::onDestroy() {
    if (auto* button = getComponent<engine::Button>()) {
        button->onPointerDown.remove(downListener_);
        button->onPointerUp.remove(upListener_);
    }
}

void RoadDriveButton::OnPointerDown() {
    RoadRiderControls* controls = RoadRiderControls::ofPlayer();
    if (controls == nullptr) return;
    const std::string& name = gameObject().name();
    if (name == "Accel") {
        controls->accelHeld = true;
    } else if (name == "Brake") {
        controls->brakeHeld = true;
    } else if (name == "Left") {
        controls->steerHeld = -1.0f;
    } else if (name == "Right") {
        controls->steerHeld = 1.0f;
    } else if (name == "GearUp") {
        // `player` can be dereferenced here because `ofPlayer` has just found controls through it.
        BikeControlRoad::player->ShiftUp();
    } else if (name == "GearDown") {
        BikeControlRoad::player->ShiftDown();
    } else {
        engine::logInfo("Unknow Button OnPointerDown ", name);
    }
}

void RoadDriveButton::OnPointerUp() {
    RoadRiderControls* controls = RoadRiderControls::ofPlayer();
    if (controls == nullptr) return;
    const std::string& name = gameObject().name();
    if (name == "Accel") {
        controls->accelHeld = false;
    } else if (name == "Brake") {
        controls->brakeHeld = false;
    } else if (name == "Left" || name == "Right") {
        // Either release zeroes the steering: Left down, Right down, Left up gives -1, 1, 0.
        controls->steerHeld = 0.0f;
    }
}

}  // namespace game
