// The road's target chain. See targets_road_race.h.
#include "game/street/targets_road_race.h"

namespace game {

engine::Handle<targetsRoadRace> targetsRoadRace::instance;

void targetsRoadRace::onCreate() {
    if (instance.empty()) instance = this;
}

void targetsRoadRace::onDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace game
