// BikeControl's set-up: the wheel colliders and stats on creation, the bore-up, entry stake,
// engine-blow roll and start preview before the first frame. See bike_control.h.
#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/profile/utcp.h"
#include "game/race/bike_control.h"
#include "game/race/engine_blow.h"
#include "game/race/race_cameras.h"

namespace game {

// Prepares a motorcycle for a race in two stages. onCreate picks the motor's tuning record, mounts
// the wheels and has LoadStat turn stored levels into grip, power and mass. onStart then reads the
// race mode and bore-up and, unless the rider is a bot, charges the stake, rolls for engine blow
// and publishes the machine. Both stages work through tuning_, bikeSetting and machine, so tuning_
// must be set before anything dereferences it and machine filled before it is copied out.
engine::Handle<CameraPreview> CameraPreview::instance;

float engineEfficiency(float motorRPM) {
    // 1800 rpm gives 7.2, so entry 7 and a factor of 1.0; 5500 rpm gives 22, which is held at 21
    // for 0.05.
    const int index = std::clamp(static_cast<int>(motorRPM / kEfficiencyTableStep), 0,
                                 static_cast<int>(kEfficiencyTable.size()) - 1);
    return kEfficiencyTable[static_cast<std::size_t>(index)];
}

// The game:: qualifier reaches the free function; without it the name would find this member and
// recurse.
bool BikeControl::rollsEngineBlow(int level, int r) { return game::rollsEngineBlow(level, r); }

// The first step at or below the level wins, so the table must run from the highest level down. A
// level below every step adds no grip.
float BikeControl::boreupGrip(int level) const {
    for (const BoreupGripStep& step : tuning_->boreupGrip) {
        if (level >= step.level) return step.grip;
    }
    return 0.0f;
}

void BikeControl::onCreate() {
    tuning_ = &motorTuning(motor_type);
    world().time().targetFrameRate = 40;
    if (Launcher* launcher = Launcher::instance.get()) launcher->playerState = "race";
    drive::takeParts(*this);
    wheels = {};
    // With static wheels both handles stay empty, so the later stiffness update skips them, while
    // power and mass still change.
    if (StaticWheels) {
        engine::logInfo("static wheel");
    } else {
        drive::mountWheels(*this, *tuning_, tuning_->startGripShare * bikeSetting.stiffness, "BikeControl", true);
    }
    // Comes last because it needs the tuning record, the body found by takeParts and the mounted
    // colliders.
    LoadStat();
}

void BikeControl::applyWheelSettings(engine::WheelCollider& collider, float frictionStiffness) const {
    drive::applyWheelSettings(collider, bikeWheels.setting, bikeSetting, *tuning_, frictionStiffness);
}

// Rewrites suspension and friction as a whole, not just the stiffness; the value replaces the old
// one rather than adding to it.
void BikeControl::UpdateStiffness(float value) {
    for (WheelComponent& wheel : wheels) {
        if (engine::WheelCollider* collider = wheel.collider.get()) applyWheelSettings(*collider, value);
    }
}

int BikeControl::getStat(const std::string& key) const {
    engine::logInfo("getStat ", key);
    auto& store = engine::profileStore();
    return store.has(key) ? store.readInt(key) : 0;
}

// Meant to run once per motorcycle: power and mass are changed relative to their current values,
// so a second call would apply the upgrades again.
void BikeControl::LoadStat() {
    // A level from a hand-edited store is held inside what a purchase can reach, so it can
    // never take the mass to zero or turn a bonus into a loss.
    const MotorTuning& tuning = *tuning_;
    auto level = [&](std::string_view stat, int cap) {
        return std::clamp(getStat(keys::statKey(stat, motor_type)), 0, cap);
    };
    const int engineLevel = level(keys::kEngineStat, tuning.maxStatLevel);
    const int tyreLevel = level(keys::kBanStat, tuning.maxStatLevel);
    const int shockLevel = level(keys::kShockStat, tuning.maxWeightStatLevel);
    const int frameLevel = level(keys::kFrameStat, tuning.maxWeightStatLevel);
    // The engine level acts on grip and the tyre level on power, not the other way round.
    machine.engineLevel = engineLevel;
    machine.banLevel = tyreLevel;
    machine.shockLevel = shockLevel;
    machine.frameLevel = frameLevel;
    engineLevelGrip = tuning.gripPerEngineLevel * static_cast<float>(engineLevel);
    // This replaces the stiffness given at mounting, so the starting share has to be added in
    // again.
    UpdateStiffness(engineLevelGrip + tuning.startGripShare * bikeSetting.stiffness);
    bikeSetting.bikePower += tuning.powerPerTyreLevel * static_cast<float>(tyreLevel);
    if (engine::RigidBody* body = physicsBody.get()) {
        body->setMass(body->mass() - (tuning.massPerShockLevel * static_cast<float>(shockLevel) +
                                      tuning.massPerFrameLevel * static_cast<float>(frameLevel)));
    }
}

// Copies what LoadStat and onStart have settled, so it must follow both. Without a current outcome
// only the local record is filled.
void BikeControl::publishMachine() {
    machine.motorType = tuning_->motorType;
    for (int index = 0; index < kMotorCount; ++index) {
        // Matches by address, which relies on motorTuning returning the same object for the same
        // index.
        if (&motorTuning(index) == tuning_) machine.motorIndex = index;
    }
    machine.boreup = boreup;
    machine.engineBlow = EngineBlow;
    if (RaceOutcome* outcome = currentOutcome()) outcome->playerMachine = machine;
}

void BikeControl::onStart() {
    Launcher* launcher = Launcher::instance.get();
    const RaceModeInfo& track = launcher != nullptr ? raceModeInfo(launcher->RaceMode) : kOtherRaceMode;
    isPractice = track.practice;
    // A zero stake in the launcher leaves the controller's own value standing.
    if (launcher != nullptr && launcher->taruhan != 0) taruhan = launcher->taruhan;
    auto& store = engine::profileStore();
    boreup = store.readInt(keys::kBoreup);
    boreupRoll = world().random().intInclusive(kEngineBlowRollMin, kEngineBlowRollMax);
    if (!thisIsBot) {
        {
            engine::ProfileStore::Batch batch(store);  // the entry fee and the race count together
            if (!isPractice) {
                engine::logInfo("deduct score");
                try {
                    (*UTCP::Instance).SendMessage(0, track.entryStake, Launcher::getPlayer().user_id);
                } catch (const std::exception&) {
                    // The race goes on without the stake.
                }
            }
            // Writes 1 the first time and 2 whenever the key already exists, so a third race still
            // leaves 2.
            store.writeInt(keys::kFromGame, store.has(keys::kFromGame) ? 2 : 1);
        }
        bikeSetting.stiffness += boreupGrip(boreup);
        engine::logInfo("bikeSetting.stiffness ", bikeSetting.stiffness);
        EngineBlow = rollsEngineBlow(boreup, boreupRoll);
        if (!EngineBlow) engine::logInfo("EngineBlow ", boreupRoll);
        // Taken after the bore-up grip is added, so the bonus value includes it.
        bikeSetting.stiffnessBonus = bikeSetting.stiffness;
        if (store.has(keys::kBoreup)) {
            // The level itself is the power gain: level 3 lifts a bikePower of 120 to 123, before
            // publishing.
            bikeSetting.bikePower += static_cast<float>(store.readInt(keys::kBoreup));
            engine::logInfo("boreup ", store.readInt(keys::kBoreup));
        }
        publishMachine();
        engine::logInfo("EnableCameraPreview");
        if (CameraPreview* preview = CameraPreview::instance.get()) {
            preview->EnableCameraPreview();
            // The race camera is switched off only when a preview exists to take over the view.
            if (BikeCamera* camera = BikeCamera::instance.get()) camera->DisableCamera();
        }
    }
    startRoutine("StartTimer", StartTimer());
}

void BikeControl::AddEffectSpeedlines() {
    if (engine::GameObject* lines = SpeedLines.get()) lines->setActive(true);
}

void BikeControl::RemoveEffectSpeedlines() {
    if (engine::GameObject* lines = SpeedLines.get()) lines->setActive(false);
}

void BikeControl::CallMe() { engine::logInfo("Call Me"); }

}  // namespace game
