// The race scenes: the drag arena (scene 1: liar and royal rumble), the official drag arena
// (scene 4: resmi) and the practice strip (scene 5). Each holds its road, a "finish" line (not
// the practice strip),
// the light rig "1" "2" "3", the two lucky balloons, a room manager and the race's display
// holders; the room manager's scene-load handler brings the player manager, which spawns the
// motorcycles.
#pragma once

#include "game/profile/race_mode.h"

namespace engine {
class World;
}

namespace game {

// The content's names for the scene numbers of the track table.
inline constexpr int kDragArenaScene = kDragArenaSceneNumber;
inline constexpr int kOfficialArenaScene = kOfficialArenaSceneNumber;
inline constexpr int kPracticeScene = kPracticeSceneNumber;

// The strip along +x (`kDragArenaStrip`: start and finish lines); the riders face +x.
void buildDragArena(engine::World& world);
// The strip along +z on a raised deck (`kOfficialArenaStrip`), lane points "point0" to
// "point3" on the official race's lanes past the finish, finish 201 m beyond the start line.
void buildOfficialArena(engine::World& world);
// A strip along +z from the spawn at the origin (`kPracticeStrip`), laid out as the official
// one but without a finish line: a practice run has none.
void buildPracticeStrip(engine::World& world);

// Which controller the player rides, and with it what the race screen's driving buttons reach
// and which clocks the race keeps: the drag race's elapsed-time counter and time slips, or none
// of them (the road race keeps a stopwatch of its own).
enum class RaceKind { drag, road };

// What every race scene holds besides its road: the race screen, the light rig, the room
// manager, the cameras, and for a drag race the clocks and the time slips (the street scene
// builds on it too).
void addRaceFurniture(engine::World& world, RaceKind kind = RaceKind::drag);

}  // namespace game
