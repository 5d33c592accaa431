// Whether the race being entered arms the player's motorcycle with a gun: by the current race
// mode's row (game/profile/race_mode.h, `armed`). The motorcycle templates and the race screen
// ask it when they are built, so a gun and its fire button appear together or not at all.
#pragma once

namespace game {

bool raceArmsGun();

}  // namespace game
