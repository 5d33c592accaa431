// BikeControl's input entry points and the keys the player's motorcycle reads itself. The
// on-screen buttons come through the race camera (driver_controls.h). See bike_control.h.
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/race/bike_control.h"

namespace game {

namespace {
constexpr float kHandBrakeFrom = 1.5f;
}  // namespace

void BikeControl::AccelerateCart(float accelValue, float steerValue, float b) {
    engine::logInfo("accel ", accelValue, " steer ", steerValue, " brake ", b);
    accelFwd = accelValue;
    steerAmount = steerValue;
    brake = b >= kHandBrakeFrom;
}

// An empty GunController throws EmptyHandle; that, and anything the gun throws, is a failed pull.
void BikeControl::Fire() {
    try {
        GunController->InvokeFire();
    } catch (const std::exception&) {
        engine::logInfo("failed fire");
    }
}

void BikeControl::StopFire() {
    try {
        GunController->StopInvokeFire();
    } catch (const std::exception&) {
        engine::logInfo("failed stop fire");
    }
}

// Press and release act as the buttons do: a key held down keeps its effect, its release ends
// it, and between edges the touch buttons stay in charge.
void BikeControl::readKeys() {
    if (!activeControl || thisIsBot || keysIgnored) return;
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr) return;
    using engine::Key;
    if (input->keyPressed(Key::D)) steerAmount = 1.0f;
    if (input->keyReleased(Key::D)) steerAmount = 0.0f;
    if (input->keyPressed(Key::A)) steerAmount = -1.0f;
    if (input->keyReleased(Key::A)) steerAmount = 0.0f;
    if (!bikeSetting.automaticGear) {
        if (input->keyPressed(Key::LeftShift)) ShiftUp();
        if (input->keyPressed(Key::RightShift)) ShiftDown();
    }
    // Either of two keys works; letting go of one while the other is held keeps the effect.
    if (input->key(Key::W) || input->key(Key::Up)) {
        GasMotor();
    } else if (input->keyReleased(Key::W) || input->keyReleased(Key::Up)) {
        UnGasMotor();
    }
    if (input->keyPressed(Key::Space)) Fire();
    if (input->keyReleased(Key::Space)) StopFire();
    if (input->key(Key::S) || input->key(Key::Down)) {
        accelBack = -1.0f;
    } else if (input->keyReleased(Key::S) || input->keyReleased(Key::Down)) {
        accelBack = 0.0f;
    }
}

}  // namespace game
