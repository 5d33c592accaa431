// BikeControl's gearbox: up- and down-shifts with the rating of manual up-shifts, the boost a
// balloon grants, and holding a stopped motorcycle. See bike_control.h.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/race/bike_control.h"
#include "game/ui/flash_message.h"
#include "game/ui/tachometer_scale.h"

namespace game {

namespace {
// The shift window, as the tachometer marks it.
constexpr float kGoodShiftLow = tachometer::kGoodShiftFromRpm;
constexpr float kGoodShiftHigh = tachometer::kGoodShiftToRpm;
constexpr float kBadShift = tachometer::kBadShiftFromRpm;

void flash(const char* text) {
    if (FlashMessage* message = FlashMessage::instance.get()) message->ShowFlashMessageonGame(text, 2.0f);
}
}  // namespace

void BikeControl::ShiftUp() {
    ++shiftUpPresses;
    const double now = world().time().timeSinceLevelLoad();
    if (now < shiftDelay) return;
    if (drive::gearUp(*this, now) && !bikeSetting.automaticGear) {
        if (engine::GameObject* click = bikeSounds.switchGear.get()) {
            if (auto* sound = click->getComponent<engine::AudioSource>(); sound != nullptr && !sound->playing()) {
                sound->play();
            }
        }
    }
    if (bikeSetting.automaticGear) return;
    // A manual press is rated even in top gear.
    if (motorRPM >= kGoodShiftLow && motorRPM <= kGoodShiftHigh) {
        bikeSetting.stiffnessBonus += 1.0f;
        UpdateStiffness(bikeSetting.stiffnessBonus + engineLevelGrip);
        AddEffectSpeedlines();
        flash("GOOD GEAR !!!");
        invoke("RemoveEffectSpeedlines", 2.5f, [this] { RemoveEffectSpeedlines(); });
    } else if (motorRPM >= kBadShift) {
        engine::logInfo("dapat efek jelek");
        UpdateStiffness(engineLevelGrip + tuning_->startGripShare * bikeSetting.stiffness);
        flash("BAD GEAR !!!");
    } else {
        UpdateStiffness(engineLevelGrip + tuning_->startGripShare * bikeSetting.stiffness);
    }
}

void BikeControl::ShiftDown() {
    ++shiftDownPresses;
    drive::gearDown(*this, world().time().timeSinceLevelLoad());
}

void BikeControl::AddThurst() {
    dapatBalonBeruntung = true;
    try {
        AddEffectSpeedlines();
    } catch (const std::exception&) {
        // The boost is granted even without its effect.
    }
}

void BikeControl::StopBike() {
    accelFwd = -4.0f;
    currentGear = 0;
    if (pelanggaran) {
        brake = true;
        NeutralGear = true;
    }
    if (engine::GameObject* idle = bikeSounds.IdleEngine.get()) {
        if (auto* sound = idle->getComponent<engine::AudioSource>()) sound->volume += (1.0f - sound->volume) * 0.1f;
    }
}

}  // namespace game
