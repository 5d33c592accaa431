// The street race's results as the race goes, for the outcome record (game/profile/race_outcome.h):
// when the lights went green, when the player and each bot crossed the line (seconds from the
// third light, to the frame) and how often the road AI put each bot back. The result screens
// and `gaspol race` read the record; nothing here decides who won (the race rules do).
//
// It sits in the street scene and finds the riders once the spawner has placed them: the
// player's road motorcycle and the bots, in lane order (the spawner's order).
#pragma once

#include <array>

#include "engine/core/component.h"
#include "game/profile/race_outcome.h"

namespace game {

class BikeControl;
class BikeControlRoad;
class CarDriverAIRoadRace;

class StreetRaceResults : public engine::Component {
public:
    // After the riders' own frame work, so a finish of this frame is seen in it.
    void onLateUpdate() override;

private:
    bool findRiders();
    void note(RaceOutcome& outcome, double now);

    struct Rival {
        engine::Handle<BikeControl> bike;
        engine::Handle<CarDriverAIRoadRace> driver;
    };
    engine::Handle<BikeControlRoad> player_;
    std::array<Rival, RaceOutcome::kMaxRivals> rivals_{};
    int rivalCount_ = 0;
    bool found_ = false;
};

}  // namespace game
