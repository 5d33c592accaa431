// Street fighters along the practice road: they stand at the roadside past the start and, when
// the player's motorcycle (tagged "playermotor") comes within their look radius, walk at it and
// strike; a strike on its chassis throws the rider off. Practice costs no stake, so this is
// where they stand; the drag and street races have none.
#pragma once

namespace engine {
class World;
}

namespace game {

namespace arena {
struct StripPlan;
}

void addRoadsideFighters(engine::World& world, const arena::StripPlan& plan);

}  // namespace game
