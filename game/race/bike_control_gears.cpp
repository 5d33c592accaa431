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
    const int topGear = static_cast<int>(bikeSetting.gears.size()) - 1;
    if (currentGear < topGear) {
        if (!bikeSetting.automaticGear) {
            if (engine::GameObject* click = bikeSounds.switchGear.get()) {
                if (auto* sound = click->getComponent<engine::AudioSource>(); sound != nullptr && !sound->playing()) {
                    sound->play();
                }
            }
        }
        if (bikeSetting.automaticGear || currentGear > 0) {
            ++currentGear;
        } else if (NeutralGear) {
            currentGear = 1;  // neutral -> first
            NeutralGear = false;
        } else {
            NeutralGear = true;  // reverse -> neutral
        }
        shiftDelay = static_cast<float>(now) + 1.0f;
        shiftTime = 1.0f;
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
    const double now = world().time().timeSinceLevelLoad();
    if (now < shiftDelay) return;
    if (currentGear <= 0 && !NeutralGear) return;  // reverse, or gear 0 of an automatic box
    if (bikeSetting.automaticGear) {
        --currentGear;
    } else if (currentGear == 0) {
        NeutralGear = false;  // neutral -> reverse
    } else if (currentGear >= 2) {
        --currentGear;
    } else if (!NeutralGear) {
        currentGear = 0;  // first -> neutral
        NeutralGear = true;
    }
    shiftTime = 2.0f;
    shiftDelay = static_cast<float>(now) + 0.1f;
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
