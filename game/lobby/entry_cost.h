// What a lobby mode button says a race costs: the stake the race takes and, where it differs,
// the balance the lobby asks for before letting the player in. Both come from the race-mode
// row, so the caption cannot drift from what the race really debits.
#pragma once

#include <string>

#include "game/profile/race_mode.h"

namespace game {

// "entry 500" when the stake and the minimum agree, "entry 500 · needs 100" when the lobby
// lets in a smaller balance, "free" for a race without a stake or a minimum.
std::string entryCostLine(const RaceModeInfo& mode);

}  // namespace game
