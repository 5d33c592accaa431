// The struck part's motorcycle. See struck_motorcycle.h.
#include "game/brawl/struck_motorcycle.h"

#include "engine/core/game_object.h"
#include "game/race/bike_control.h"

namespace game {

// Climbs from the struck part through its parents and returns the first BikeControl met, so the
// nearest wins; it tries levels 0, 1 and 2, fewer if the parents run out.
BikeControl* struckMotorcycle(engine::GameObject& part) {
    engine::Transform* at = &part.transform();
    for (int level = 0; level <= kMotorcycleLevelsAbovePart && at != nullptr; ++level) {
        if (auto* bike = at->gameObject().getComponent<BikeControl>()) return bike;
        at = at->parent();
    }
    return nullptr;
}

}  // namespace game
