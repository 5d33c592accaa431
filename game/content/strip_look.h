// The scenery of a night drag strip, laid out from one record: the asphalt with its lane
// lines, the painted start and finish, the start and finish gantries, barriers with sponsor
// boards, stands and spectators behind them, lamp posts with their lights, the city's blocks
// around it, the moon, and at the far end a gravel trap and a padded catch barrier. None of
// it collides: it is only seen.
//
// Everything is built under one root object placed at the start line's middle and turned the
// way the riders race, so the layout is written in the strip's own frame: +z along the strip
// (0 at the start line), +x across it to the riders' right, y up from the road.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::look {

// The end of a strip: a gravel trap and, at its far end, a padded catch barrier across the
// whole road (the scene's colliders stand on the same numbers).
struct RunOff {
    float fromAlong = 0.0f;  // the gravel begins, the asphalt ends
    float catchAlong = 0.0f; // the barrier's face
    float depth = 1.0f, height = 1.5f;
    float left = 0.0f, right = 0.0f;  // across, the barrier's ends
};

struct StripLayout {
    const char* name = "stripLook";  // the root object
    glm::vec3 origin{0.0f};          // the start line's middle, on the road (world)
    float yaw = 0.0f;                // degrees: 0 races along +z, 90 along +x
    float fromAlong = -40.0f;        // the paved strip, metres from the start line
    float toAlong = 400.0f;
    float halfWidth = 9.0f;          // paved either side of the middle
    std::vector<float> lines;        // painted lane lines across (metres, + right)
    std::vector<float> laneMiddles;  // where the tyres run
    std::optional<float> finishAlong;
    std::optional<float> markAlong;  // a painted distance mark with a board, not a finish
    std::optional<RunOff> runOff;    // the asphalt runs to the end of the strip without one
    float groundBelow = 0.0f;        // the ground this far under the road (a raised deck)
    float deckLeft = 0.0f, deckRight = 0.0f;  // the raised deck's extent across, when groundBelow > 0
    // Along-strip stretches (from, to) with stands of spectators on both sides.
    std::vector<glm::vec2> stands;
    float spectatorsElsewhere = 0.3f;  // chance of a group every 12 m of barrier elsewhere
    unsigned seed = 1;
};

// Where race props go, in the strip's frame.
inline constexpr float kGantryBeamHeight = 6.4f;     // underside of the beam
inline constexpr float kStartGantryAlong = 1.0f;     // just past the start line
inline constexpr float kStartLampsHeight = 5.6f;     // the start lamps' board, below the beam
float barrierOffset(const StripLayout& layout);      // the barriers' middle, metres across

// Builds the scenery and returns its root.
engine::GameObject& addStripScenery(engine::World& world, const StripLayout& layout);

}  // namespace game::look
