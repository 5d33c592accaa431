// How the race scenes look: each of the three arenas as a night drag strip (strip_look.h)
// with its race props (race_props.h), and the night sky the renderer draws around them.
//
// Call each at the end of its scene builder (race_arenas.h), once the road, the finish line,
// the balloons, the light rig and the race's display holders exist. The look adds no
// colliders and no bodies, draws nothing random from the game's generator and runs no
// particles, so a race runs exactly as it does without it. A scene that has its look already
// is left as it is.
#pragma once

namespace engine {
struct Environment;
class World;
}  // namespace engine

namespace game {

void addDragArenaLook(engine::World& world);     // scene 1: the strip along +x
void addOfficialArenaLook(engine::World& world); // scene 4: the strip on its deck along +z
void addPracticeLook(engine::World& world);      // scene 5: the long practice strip

// The night: a dark blue sky with the city's glow at the horizon, a dim blue-grey ambient and
// a thin haze that swallows the far end of the strip.
void applyNightSky(engine::Environment& environment);

}  // namespace game
