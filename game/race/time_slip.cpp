// The player's time slip. See time_slip.h.
#include "game/race/time_slip.h"

#include "engine/core/world.h"
#include "game/profile/launcher.h"

namespace game {

namespace {
constexpr float kFeet60 = 18.288f;
constexpr float kFeet330 = 100.584f;
constexpr float kMetresPerSecondToKmh = 3.6f;
}  // namespace

StripGeometry stripOf(const std::string& raceMode) {
    const StripLines& strip = raceModeInfo(raceMode).strip;
    return {axisDirection(strip.axis), strip.startLine, timedFinish(strip)};
}

void TimeSlip::onStart() {
    if (strip) return;
    const Launcher* launcher = Launcher::instance.get();
    strip = stripOf(launcher != nullptr ? launcher->RaceMode : std::string());
}

void TimeSlip::publish() const {
    RaceOutcome* outcome = currentOutcome();
    if (outcome == nullptr) return;
    if (followBot) {
        outcome->botSlip = marks_;
        outcome->botFinish = finishedAt_;
    } else {
        outcome->playerSlip = marks_;
        outcome->playerFinish = finishedAt_;
        outcome->greenLightAt = thirdLight_;
    }
}

void TimeSlip::onFixedUpdate() {
    if (!bike_) {
        // The race's motorcycles are spawned together; once they are there, a rider that is
        // not among them (no bot in practice) never comes, and the search stops.
        if (searchOver_) return;
        const std::vector<BikeControl*> bikes = world().findComponents<BikeControl>();
        for (BikeControl* candidate : bikes) {
            if (candidate->thisIsBot == followBot) {
                bike_ = engine::Handle<BikeControl>(*candidate);
                break;
            }
        }
        searchOver_ = !bikes.empty();
        if (!bike_) return;
    }
    const BikeControl& bike = *bike_;
    // The state seen in this step is the one the previous physics step left.
    const engine::Time& clock = world().time();
    const double now = static_cast<double>(clock.fixedStepCount - 1) * clock.fixedDeltaTime - clock.sceneLoadedAt;
    const engine::RigidBody* body = bike.getRigiBody();
    const Sample sample{now, glm::dot(bike.racePosition(), strip->axis),
                        body != nullptr ? glm::length(body->velocity()) * kMetresPerSecondToKmh : 0.0f};
    if (last_) {
        std::optional<double> startCrossing;
        mark(*last_, sample, strip->startLine, startCrossing, nullptr);
        if (startCrossing && !startCrossedAt_) startCrossedAt_ = startCrossing;
        if (startCrossedAt_) {
            const float line = strip->startLine;
            mark(*last_, sample, line + kFeet60, marks_.ft60, nullptr);
            mark(*last_, sample, line + kFeet330, marks_.ft330, nullptr);
            mark(*last_, sample, line + kTimedDistance, marks_.m201, &marks_.m201_speed);
            mark(*last_, sample, strip->finishLine, marks_.et, &marks_.trap_speed);
        }
    }
    last_ = sample;
    if (bike.meFinish && !finishedAt_ && thirdLight_) finishedAt_ = now - *thirdLight_;
    if (startCrossedAt_ && thirdLight_ && !marks_.reaction) marks_.reaction = *startCrossedAt_ - *thirdLight_;
    publish();
}

void TimeSlip::onLateUpdate() {
    // The countdown opens the race in a routine of this frame; late update sees it the same frame.
    if (!bike_) return;
    if (!thirdLight_ && bike_->gameOn) thirdLight_ = world().time().timeSinceLevelLoad();
    // A finish decided in this frame's last step, by a controller that steps after this one.
    if (bike_->meFinish && !finishedAt_ && thirdLight_) {
        const engine::Time& clock = world().time();
        finishedAt_ = static_cast<double>(clock.fixedStepCount - 1) * clock.fixedDeltaTime - clock.sceneLoadedAt - *thirdLight_;
    }
    publish();
}

void TimeSlip::mark(const Sample& before, const Sample& now, float distance, std::optional<double>& when,
                    std::optional<double>* speed) {
    if (when || before.along > distance || now.along <= distance) return;
    const float span = now.along - before.along;
    const double share = span > 0.0f ? static_cast<double>((distance - before.along) / span) : 1.0;
    const double at = before.time + share * (now.time - before.time);
    when = startCrossedAt_ ? at - *startCrossedAt_ : at;
    if (speed != nullptr) *speed = before.speedKmh + share * (now.speedKmh - before.speedKmh);
}

}  // namespace game
