// The street race's results. See street_race_results.h.
#include "game/street/street_race_results.h"

#include "engine/core/world.h"
#include "game/race/bike_control.h"
#include "game/street/bike_control_road.h"
#include "game/street/car_driver_ai_road_race.h"

namespace game {

// Once per late update, copies the riders' race state into the current outcome record, doing
// nothing while there is no record or no rider. findRiders() searches the world until it finds a
// player or a rival, then sets `found_`, so later frames reuse the stored handles and no rival is
// added twice. note() then stamps the green light and, measured from it, each finish. The record's
// own optional times act as latches, so a stamped time is never overwritten here.
bool StreetRaceResults::findRiders() {
    if (found_) return true;
    // Spawned in lane order; the search runs only until the riders are there.
    for (BikeControlRoad* road : world().findComponents<BikeControlRoad>()) {
        if (!road->thisIsBot) player_ = engine::Handle<BikeControlRoad>(*road);
    }
    for (BikeControl* bike : world().findComponents<BikeControl>()) {
        if (!bike->thisIsBot || rivalCount_ == RaceOutcome::kMaxRivals) continue;
        Rival& rival = rivals_[static_cast<std::size_t>(rivalCount_++)];
        rival.bike = engine::Handle<BikeControl>(*bike);
        rival.driver = engine::Handle<CarDriverAIRoadRace>(bike->getComponent<CarDriverAIRoadRace>());
    }
    found_ = player_ || rivalCount_ > 0;
    return found_;
}

void StreetRaceResults::onLateUpdate() {
    RaceOutcome* outcome = currentOutcome();
    if (outcome == nullptr || !findRiders()) return;
    note(*outcome, world().time().timeSinceLevelLoad());
}

void StreetRaceResults::note(RaceOutcome& outcome, double now) {
    outcome.rivalCount = rivalCount_;
    // The player's flag decides when there is a player; otherwise the first rival's does, so a
    // bots-only race still gets a green light.
    const bool green = player_ ? player_->gameOn : (rivalCount_ > 0 && rivals_[0].bike && rivals_[0].bike->gameOn);
    if (!outcome.greenLightAt && green) outcome.greenLightAt = now;
    if (!outcome.greenLightAt) return;
    // Times are relative to the green light: green at 12.0 and a finish seen at 75.5 give 63.5.
    const double since = now - *outcome.greenLightAt;
    if (const BikeControlRoad* player = player_.get(); player != nullptr && player->meFinish && !outcome.playerFinish) {
        outcome.playerFinish = since;
    }
    for (int i = 0; i < rivalCount_; ++i) {
        const Rival& rival = rivals_[static_cast<std::size_t>(i)];
        RivalRun& run = outcome.rivals[static_cast<std::size_t>(i)];
        // Copied before the finish test below, so the count keeps updating after a bot has
        // finished; once the driver is gone the last count stays.
        if (const CarDriverAIRoadRace* driver = rival.driver.get()) run.respawns = driver->respawns;
        const BikeControl* bike = rival.bike.get();
        if (bike == nullptr || !bike->meFinish || run.finish) continue;
        run.finish = since;
        // The first bot over the line is the race's bot finish.
        if (!outcome.botFinish) outcome.botFinish = since;
    }
}

}  // namespace game
