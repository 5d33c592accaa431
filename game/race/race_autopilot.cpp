// The headless driver. See race_autopilot.h.
#include "game/race/race_autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "game/race/lampu_controller.h"

namespace game {

namespace {
// Drives the player's motorcycle through its own controls, once a frame. onUpdate first needs
// findBike to have stored the bike, its lane and the strip's axes; it then lets go of everything
// (idle, finished or disqualified), waits for the start, or calls driveGears and then steer. The
// gear decision sits in the free function upShiftHand, which works from a style, a flag and an
// engine speed alone. jumped_ is what lets a jump start get past the wait for gameOn.
constexpr int kTopGear = 5;
constexpr float kSteerPerMetre = 0.1f;   // steering target per metre off the line
constexpr float kSteerPerDrift = 0.2f;   // and per metre a second of sideways drift
constexpr float kSteerLimit = 0.3f;
// The balloon is approached from this far ahead and left behind this far past it.
constexpr float kBalloonApproach = 100.0f;
constexpr float kBalloonPassed = 3.0f;
}  // namespace

bool parseDriverStyle(const std::string& word, DriverStyle& style) {
    if (word == "good") style = DriverStyle::good;
    else if (word == "bad") style = DriverStyle::bad;
    else if (word == "plain") style = DriverStyle::plain;
    else if (word == "idle") style = DriverStyle::idle;
    else if (word == "jump") style = DriverStyle::jump;
    else return false;
    return true;
}

// Both ends of the window count as inside it. With the good window of 4050 to 4650, a due shift
// keeps the gas at 3000 rpm, changes up at 4500 and lifts off at 5200.
GearHand upShiftHand(DriverStyle style, bool shiftDue, float rpm) {
    if (!shiftDue) return GearHand::gas;
    const RaceAutopilot::ShiftWindow window = RaceAutopilot::shiftWindow(style);
    if (rpm > window.high) return GearHand::liftOff;
    return rpm >= window.low ? GearHand::shiftUp : GearHand::gas;
}

RaceAutopilot::ShiftWindow RaceAutopilot::shiftWindow(DriverStyle style) {
    switch (style) {
        case DriverStyle::good: return {4050.0f, 4650.0f};      // GOOD is 4000..4700
        // With no upper bound this style never lifts off: a due shift goes through at any speed
        // from 4800 up.
        case DriverStyle::bad: return {4800.0f, std::numeric_limits<float>::infinity()};
        case DriverStyle::plain: return {3500.0f, 3950.0f};     // silent, below 4000
        case DriverStyle::jump: return {4050.0f, 4650.0f};
        case DriverStyle::idle: break;
    }
    return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
}

bool RaceAutopilot::findBike() {
    if (bike_) return true;
    for (BikeControl* candidate : world().findComponents<BikeControl>()) {
        if (candidate->thisIsBot) continue;
        bike_ = engine::Handle<BikeControl>(*candidate);
        lane_ = candidate->transform().position();
        // The strips run along a world axis; a spawn's heading is off it by a fraction of a degree.
        const glm::vec3 facing = candidate->transform().forward();
        ahead_ = std::abs(facing.x) > std::abs(facing.z) ? glm::vec3(facing.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f)
                                                         : glm::vec3(0.0f, 0.0f, facing.z > 0.0f ? 1.0f : -1.0f);
        // Facing +z gives +x, facing +x gives -z. steer measures both offset and drift along this
        // vector, so its sign decides which way the bike turns.
        across_ = glm::vec3(ahead_.z, 0.0f, -ahead_.x);  // the right of a left-handed frame
        balloon_ = world().find("BalonHijau");
        return true;
    }
    return false;
}

void RaceAutopilot::onUpdate() {
    if (!findBike()) return;
    BikeControl& bike = *bike_;
    if (style == DriverStyle::idle || bike.meFinish || bike.pelanggaran) {
        bike.UnGasMotor();
        bike.Steer(0.0f);
        return;
    }
    // Until lightsOn reaches 1 the controls are left alone. Setting jumped_ keeps the next frame
    // from pressing ShiftUp here again and sends it on to the normal driving below.
    if (style == DriverStyle::jump && !jumped_ && !bike.gameOn) {
        const LampuController* lights = LampuController::instance.get();
        if (lights != nullptr && lights->lightsOn >= 1) {
            bike.GasMotor();
            bike.ShiftUp();
            ++upShifts_;
            jumped_ = true;
        }
        return;
    }
    if (!bike.gameOn && !jumped_) return;
    driveGears(bike);
    steer(bike);
}

void RaceAutopilot::driveGears(BikeControl& bike) {
    if (bike.IsAutomaticGear()) {
        bike.GasMotor();
        return;
    }
    const bool inNeutral = bike.currentGear == 0 && bike.NeutralGear;
    const bool shiftDue = (inNeutral || (bike.currentGear >= 1 && bike.currentGear < kTopGear)) &&
                          world().time().timeSinceLevelLoad() >= bike.shiftDelay;
    switch (upShiftHand(style, shiftDue, bike.motorRPM)) {
        case GearHand::gas: bike.GasMotor(); break;
        case GearHand::liftOff: bike.UnGasMotor(); break;
        case GearHand::shiftUp:
            bike.ShiftUp();
            ++upShifts_;
            bike.GasMotor();
            break;
    }
}

void RaceAutopilot::steer(BikeControl& bike) {
    const glm::vec3 position = bike.transform().position();
    glm::vec3 target = lane_;
    if (takeBalloon) {
        if (engine::GameObject* balloon = balloon_.get()) {
            const glm::vec3 at = balloon->transform().position();
            const float toBalloon = glm::dot(at - position, ahead_);
            // The balloon replaces the lane from just under 100 m ahead until 3 m behind, or until
            // dapatBalonBeruntung is set. After that the target is the spawn lane again, which
            // brings the bike back.
            if (toBalloon < kBalloonApproach && toBalloon > -kBalloonPassed && !bike.dapatBalonBeruntung) target = at;
        }
    }
    // A target 2 m to the right, with 0.5 m/s of drift towards it, gives 0.2 - 0.1 = 0.1. Without
    // drift, 3 m off the line already reaches the limit of 0.3.
    const float offset = glm::dot(target - position, across_);
    const engine::RigidBody* body = bike.getRigiBody();
    const float drift = body != nullptr ? glm::dot(body->velocity(), across_) : 0.0f;
    // A gentle hand: the grounded bike's yaw is heavily damped, and a full lock at speed would
    // throw it into a weave.
    const float command = std::clamp(kSteerPerMetre * offset - kSteerPerDrift * drift, -kSteerLimit, kSteerLimit);
    bike.Steer(command);
}

}  // namespace game
