// BikeControlRoad's set-up and race rules: the wheel colliders on creation, the bore-up and the
// engine-blow roll before the first frame, the countdown, the false start and the finish by
// the race mode's lines, the result sequence and the coins. See bike_control_road.h.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/motor_index.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_outcome.h"
#include "game/profile/utcp.h"
#include "game/race/after_game_handler.h"
#include "game/race/engine_blow.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_cameras.h"
#include "game/race/race_clock.h"
#include "game/race/race_finish.h"
#include "game/race/start_lights.h"
#include "game/street/bike_control_road.h"

namespace game {

namespace {
// The tyre grip the bore-up adds to the player's road motorcycle, highest step first.
struct BoreupStiffness {
    int level;
    float grip;
};
constexpr std::array<BoreupStiffness, 4> kBoreupStiffness{{{50, 1.2f}, {40, 0.9f}, {30, 0.8f}, {20, 0.5f}}};

// The motorcycle running the race's result sequence: a second one is never started.
engine::Handle<BikeControlRoad> g_resultRunner;
}  // namespace

bool pastFalseStartLine(const RaceModeInfo& track, const glm::vec3& position) {
    return track.falseStartLine && alongStrip(track.strip.axis, position) > *track.falseStartLine;
}

bool pastFinishLine(const RaceModeInfo& track, const glm::vec3& position) {
    return track.strip.finishLine && alongStrip(track.strip.axis, position) > *track.strip.finishLine;
}

void BikeControlRoad::onCreate() {
    tuning_ = &motorTuning(motor_type);
    world().time().targetFrameRate = 40;
    if (Launcher* launcher = Launcher::instance.get()) launcher->playerState = "race";
    drive::takeParts(*this);
    // The full grip on both tyres, not a share.
    drive::mountWheels(*this, *tuning_, bikeSetting.stiffness, "BikeControlRoad", false);
    if (!thisIsBot) player = this;
}

void BikeControlRoad::onStart() {
    Launcher* launcher = Launcher::instance.get();
    track_ = launcher != nullptr ? &raceModeInfo(launcher->RaceMode) : &kOtherRaceMode;
    if (launcher != nullptr && launcher->taruhan != 0) taruhan = launcher->taruhan;
    boreup = engine::profileStore().readInt(keys::kBoreup);
    boreupRoll = world().random().intInclusive(kEngineBlowRollMin, kEngineBlowRollMax);
    if (!thisIsBot) {
        applyBoreup();
        publishMachine();
    }
    // No coins move here: the whole stake is settled when the race ends.
    startRoutine("StartTimer", StartTimer());
}

// The player's machine into the race's outcome record: the model, the bore-up and the engine
// blow (no upgrade levels act on this controller).
void BikeControlRoad::publishMachine() {
    RaceOutcome* outcome = currentOutcome();
    if (outcome == nullptr) return;
    RiderMachine& machine = outcome->playerMachine;
    machine = RiderMachine{};
    machine.motorType = tuning_->motorType;
    for (int index = 0; index < kMotorCount; ++index) {
        if (&motorTuning(index) == tuning_) machine.motorIndex = index;
    }
    machine.boreup = boreup;
    machine.engineBlow = EngineBlow;
}

void BikeControlRoad::applyBoreup() {
    auto& store = engine::profileStore();
    store.writeInt(keys::kFromGame, store.has(keys::kFromGame) ? 2 : 1);
    for (const BoreupStiffness& step : kBoreupStiffness) {
        if (boreup >= step.level) {
            bikeSetting.stiffness += step.grip;
            break;
        }
    }
    engine::logInfo("bikeSetting.stiffness ", bikeSetting.stiffness);
    EngineBlow = rollsEngineBlow(boreup, boreupRoll);
    if (!EngineBlow) engine::logInfo("EngineBlow ", boreupRoll);
    if (store.has(keys::kBoreup)) bikeSetting.bikePower += static_cast<float>(store.readInt(keys::kBoreup));
    if (CameraPreview* preview = CameraPreview::instance.get()) {
        preview->EnableCameraPreview();
        if (BikeCamera* camera = BikeCamera::instance.get()) camera->DisableCamera();
    }
}

// The drag controller's start sequence, the stopwatch being the street's race clock only.
engine::Routine BikeControlRoad::StartTimer() { return startLights(gameOn, thisIsBot, {}); }

glm::vec3 BikeControlRoad::racePosition() const {
    const engine::GameObject* body = bikeSetting.MainBody.get();
    return body != nullptr ? body->transform().position() : transform().position();
}

float BikeControlRoad::speedAlongHeading() const {
    const engine::RigidBody* body = physicsBody.get();
    return body != nullptr ? glm::dot(body->velocity(), transform().forward()) * tuning_->speedUnit : 0.0f;
}

void BikeControlRoad::raceRules() {
    if (track_->practice) return;
    if (!pelanggaran && !gameOn) falseStart();
    // A disqualified motorcycle that slides on over the line has not finished.
    if (!meFinish && !pelanggaran && pastFinishLine(*track_, racePosition())) finish();
}

void BikeControlRoad::falseStart() {
    if (!track_->falseStartCheckLog.empty()) engine::logDebug(track_->falseStartCheckLog);
    if (!pastFalseStartLine(*track_, racePosition())) return;
    if (!track_->falseStartLog.empty()) engine::logInfo(track_->falseStartLog);
    if (!thisIsBot) {
        if (RaceOutcome* outcome = currentOutcome()) outcome->falseStart = true;
        if (LampuController* lights = LampuController::instance.get()) lights->CuriStartDetected();
        debitStake();
        try {
            reportRace("lost");
        } catch (const std::exception&) {
        }
    }
    accelFwd = 0.0f;
    pelanggaran = true;
}

void BikeControlRoad::finish() {
    meFinish = true;
    try {
        RoomManager& room = *RoomManager::Instance;
        const bool first = room.Finish();
        if (thisIsBot) {
            if (first) {
                recordBotFirst();
                startRoutine("WaitOtherFinish", WaitOtherFinish(false));
            }
            // A bot behind the player leaves the player's win in the history.
            return;
        }
        if (RaceClock* clock = RaceClock::instance.get()) clock->Done();
        if (first) {
            recordPlayerFirst(taruhan);
            startRoutine("WaitOtherFinish", WaitOtherFinish(true));
        } else if (g_resultRunner.empty()) {
            // The winner rides a drag controller, which runs no defeat sequence of its own.
            g_resultRunner = this;
            startRoutine("displayResultGame", displayResultGame(false));
        }
    } catch (const std::exception& failure) {
        engine::logDebug("finish handling: ", failure.what());
    }
}

engine::Routine BikeControlRoad::WaitOtherFinish(bool playerWin) {
    g_resultRunner = this;
    engine::logInfo("WaitOtherFinish");
    co_await engine::waitSeconds(3.0f);
    engine::logInfo("Execute");
    if (RoomManager* room = RoomManager::Instance.get()) room->Finish();
    co_await displayResultGame(playerWin);
}

engine::Routine BikeControlRoad::displayResultGame(bool playerWin) {
    engine::logInfo("displayResultGame ] playerwin", playerWin);
    if (RoomManager* room = RoomManager::Instance.get(); room != nullptr && room->gameDone) {
        co_await engine::nextFrame();
    }
    co_await engine::waitSeconds(2.0f);
    engine::logInfo("will show alert ", playerWin);
    LampuController* lights = LampuController::instance.get();
    afterGameHandler* after = afterGameHandler::instance.get();
    if (RaceOutcome* outcome = currentOutcome()) outcome->resultShown = true;
    if (playerWin) {
        if (lights != nullptr) lights->AlertMenang();
        if (after != nullptr) after->PlayAfterGame(true);
        settleDecidedWin();
    } else {
        if (lights != nullptr) lights->AlertKalah();
        if (after != nullptr) after->PlayAfterGame(false);
        debitStake();
    }
}

void BikeControlRoad::debitStake() {
    RaceOutcome* outcome = currentOutcome();
    bool& debited = outcome != nullptr ? outcome->stakeTaken : stakeDebited_;
    if (debited) {
        engine::logInfo("stake already settled");
        return;
    }
    try {
        (*UTCP::Instance).SendMessage(0, taruhan, Launcher::getPlayer().user_id);
        debited = true;
    } catch (const std::exception& failure) {
        engine::logWarning("stake debit failed: ", failure.what());
    }
}

void BikeControlRoad::onDestroy() {
    if (g_resultRunner.get() == this) g_resultRunner.reset();
    if (thisIsBot) return;
    if (player.get() == this) player.reset();
    settleDecidedWin();
    // A defeat decided but not yet shown still costs the stake.
    if (const RaceOutcome* outcome = currentOutcome(); outcome != nullptr && outcome->winner == RaceOutcome::Winner::bot) {
        debitStake();
    }
}

void BikeControlRoad::CallMe() { engine::logInfo("Call Me"); }

void BikeControlRoad::onContactEnter(const engine::Contact&) { engine::logInfo("OnCollisionEnter"); }

}  // namespace game
