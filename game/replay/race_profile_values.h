// The profile values a race reads, copied into a replay and back into a throwaway profile.
//
// The set-up reads the balance, the selected motorcycle, its upgrade levels, the bore-up and
// the rental; the start banner the name; the result the last race's history; the player
// record the user id. Nothing that names an account (e-mail, credentials) is copied, so a
// replay can be shared.
#pragma once

#include <vector>

#include "game/replay/replay.h"

namespace engine {
class ProfileStore;
}

namespace game {

// Whether `key` is one a race reads.
bool raceReadsProfileKey(std::string_view key);

std::vector<ProfileValue> captureRaceProfile(const engine::ProfileStore& store);
void restoreRaceProfile(engine::ProfileStore& store, const std::vector<ProfileValue>& values);

}  // namespace game
