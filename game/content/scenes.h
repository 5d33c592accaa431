// The game's scenes by build number and the objects that live across all of them.
//
// Build numbers: 0 title and lobby, 1 drag arena, 2 showroom, 3 street race, 4 official drag
// arena, 5 practice. Scenes are registered as their builders come into being (the street race
// is not yet).
#pragma once

#include "game/profile/race_mode.h"

namespace engine {
class World;
}

namespace game {

inline constexpr int kTitleScene = kLobbySceneNumber;  // the track table's number (race_mode.h)

// The scenes, and the templates every race scene needs (the player manager).
void registerScenes(engine::World& world);
// The launcher and the score-transfer holder, kept across scene loads.
void createPersistentObjects(engine::World& world);

}  // namespace game
