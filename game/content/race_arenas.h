// The race scenes: the drag arena (scene 1: liar and royal rumble), the official drag arena
// (scene 4: resmi) and the practice strip (scene 5). Each holds its road, a "finish" line (not
// the practice strip),
// the light rig "1" "2" "3", the two lucky balloons, a room manager and the race's display
// holders; the room manager's scene-load handler brings the player manager, which spawns the
// motorcycles.
#pragma once

namespace engine {
class World;
}

namespace game {

inline constexpr int kDragArenaScene = 1;
inline constexpr int kOfficialArenaScene = 4;
inline constexpr int kPracticeScene = 5;

// The strip along +x: start line x = -62, finish x = 288.7; the riders face +x.
void buildDragArena(engine::World& world);
// The strip along +z on a raised deck: false-start line z = 10, lane points "point1" to
// "point4", finish 201 m beyond the start line.
void buildOfficialArena(engine::World& world);
// A strip along +z from the spawn at the origin, laid out as the official one but without a
// finish line: a practice run has none.
void buildPracticeStrip(engine::World& world);

}  // namespace game
