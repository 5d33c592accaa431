// BikeControl's race rules: the start countdown, false starts, the finish, who won, the result
// and the coins. See bike_control.h and docs/race.md.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"
#include "game/race/bike_animation.h"
#include "game/race/bike_control.h"
#include "game/race/race_cameras.h"
#include "game/race/race_clock.h"
#include "game/race/race_display.h"
#include "game/race/race_finish.h"
#include "game/race/start_lights.h"

namespace game {

// The point that raceRules measures against the start and finish lines. With no MainBody set, the
// motorcycle's own transform stands in, so the rules still work.
glm::vec3 BikeControl::racePosition() const {
    const engine::GameObject* body = bikeSetting.MainBody.get();
    return body != nullptr ? body->transform().position() : transform().position();
}

engine::Routine BikeControl::StartTimer() {
    return startLights(gameOn, thisIsBot, {.logStart = true, .timeCounterFallback = true});
}

// Called as the last act of each physics step, also after the motorcycle has finished or been
// disqualified, so both checks below must tolerate being repeated.
void BikeControl::raceRules() {
    if (isPractice) return;
    const Launcher* launcher = Launcher::instance.get();
    const RaceModeInfo& track = launcher != nullptr ? raceModeInfo(launcher->RaceMode) : kOtherRaceMode;
    const float along = alongStrip(track.strip.axis, racePosition());
    // Open only until gameOn is set, and only on tracks that have a false-start line. Setting
    // pelanggaran closes it, so one false start is handled once. The comparison is strict: with
    // the line at 10, standing at 10.0 is legal and 10.1 is not.
    if (!pelanggaran && !gameOn && track.falseStartLine) {
        if (!track.falseStartCheckLog.empty()) engine::logDebug(track.falseStartCheckLog);
        const bool falseStart = along > *track.falseStartLine;
        if (falseStart && !track.falseStartLog.empty()) engine::logInfo(track.falseStartLog);
        if (falseStart) {
            // A bot that starts early is only held; the outcome record, the lights and the report
            // concern the player.
            if (!thisIsBot) {
                if (RaceOutcome* outcome = currentOutcome()) outcome->falseStart = true;
                if (LampuController* lights = LampuController::instance.get()) lights->CuriStartDetected();
                // A report that throws must not skip the disqualification below.
                try {
                    reportRace("lost");
                } catch (const std::exception&) {
                }
            }
            accelFwd = 0.0f;
            pelanggaran = true;
        }
    }
    // True on every step past the line; meFinish inside IM_WINNER lets only the first one count.
    if (track.finishByPosition && track.strip.finishLine && along > *track.strip.finishLine) IM_WINNER();
}

void BikeControl::IM_WINNER() {
    if (isPractice) return;
    engine::logInfo("Finish. bot ? -> ", thisIsBot);
    if (meFinish) {
        engine::logInfo("MeFinish");
        return;
    }
    // Set before anything that can throw, so a failure below leaves the motorcycle finished and is
    // not tried again on the next step.
    meFinish = true;
    RemoveEffectSpeedlines();
    try {
        RoomManager& room = *RoomManager::Instance;
        if (thisIsBot) {
            // A bot's finish starts no result routine: the player's own finish brings up the
            // result.
            const bool first = room.Finish();
            if (first) {
                recordBotFirst();
                engine::logInfo("Finish botWinner ", first);
            } else {
                // The player's win stands in the history: a bot that comes second lost too.
                engine::logInfo("bot finish but bot winner ");
            }
            return;
        }
        // Both clocks stop before the room is asked who was first, so a lost race stops them too.
        if (RaceClock* clock = RaceClock::instance.get()) clock->Done();
        if (TimeCounter* counter = TimeCounter::instance.get()) counter->Done();
        const bool first = room.Finish();
        engine::logInfo("Finish playerWinner ", first);
        if (first) {
            // The stake is recorded at the line, ahead of the wait, so that onDestroy can still
            // settle the win if the scene goes before the alert.
            recordPlayerFirst(taruhan);
            startRoutine("WaitOtherFinish", WaitOtherFinish(true));
        } else {
            room.Finish();
            // A loss skips the 3 s grace, as the rival is already in: its alert comes after 2 s, a
            // win's after 3 + 2 = 5 s.
            startRoutine("displayResultGame", displayResultGame(false));
        }
    } catch (const std::exception& failure) {
        engine::logDebug("finish handling: ", failure.what());
    }
}

engine::Routine BikeControl::WaitOtherFinish(bool playerWin) {
    engine::logInfo("WaitOtherFinish");
    co_await engine::waitSeconds(3.0f);
    if (!playerWin) co_return;
    engine::logInfo("Execute");
    if (RoomManager* room = RoomManager::Instance.get()) room->Finish();
    co_await displayResultGame(playerWin);
}

engine::Routine BikeControl::displayResultGame(bool playerWin) {
    engine::logInfo("displayResultGame ] playerwin", playerWin);
    co_await engine::waitSeconds(2.0f);
    engine::logInfo("will show alert ", playerWin);
    // Looked up after the wait, since either object may have gone meanwhile; without them the
    // result still counts as shown and a win is still settled.
    LampuController* lights = LampuController::instance.get();
    afterGameHandler* after = afterGameHandler::instance.get();
    if (RaceOutcome* outcome = currentOutcome()) outcome->resultShown = true;
    if (playerWin) {
        engine::logInfo("Send +1000");
        if (lights != nullptr) lights->AlertMenang();
        if (after != nullptr) after->PlayAfterGame(true);
        settleDecidedWin();
    } else {
        if (lights != nullptr) lights->AlertKalah();
        if (after != nullptr) after->PlayAfterGame(false);
    }
}

void BikeControl::onDestroy() {
    // A bot must not settle here, or its removal could pay the player's win early.
    if (!thisIsBot) settleDecidedWin();
}

void BikeControl::SetLoseByPelanggaran() {
    // The first disqualification stands: a crash after a false start does not overwrite the
    // record.
    if (pelanggaran || thisIsBot) {
        engine::logInfo("SetLoseByPelanggaran fault");
        return;
    }
    pelanggaran = true;
    if (RaceOutcome* outcome = currentOutcome()) {
        outcome->crashed = true;
        outcome->resultShown = true;
    }
    if (LampuController* lights = LampuController::instance.get()) lights->AlertKalah();
}

// Hands the crash to the rider's component and sets no flag here; without a rider it only logs.
void BikeControl::ForceCrash() {
    BikeAnimation* rider = gameObject().getComponentInChildren<BikeAnimation>(true);
    if (rider == nullptr) {
        engine::logInfo("BIKEA null");
        return;
    }
    engine::logInfo("adaaa BIKEA");
    rider->ForceCrash();
}

void BikeControl::AddCheckPoint() {
    engine::logInfo("AddCheckPoint");
    ++last_point_target;
}

}  // namespace game
