// The ground plan of the three race strips, written once: where each road runs, its start
// and finish lines (the track table's, race_mode.h), and the run-off beyond: a gravel trap that ends at a padded
// catch barrier, so a motorcycle that brakes late never leaves the road. The scene builders
// (race_arenas.cpp) lay the colliders from it and the look (arena_look.cpp) its scenery, so
// the two cannot disagree.
//
// A plan is written in the strip's own frame, as the look is: `along` metres from the start
// line the way the riders race, `across` metres to their right from the lanes' middle.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace game::arena {

struct StripPlan {
    glm::vec3 origin{0.0f};      // the start line's middle on the road's surface (world)
    float yaw = 0.0f;            // degrees: 0 races along +z, 90 along +x
    float fromAlong = 0.0f;      // the road's near end, behind the start line
    float runOffAlong = 0.0f;    // the asphalt ends here and the gravel trap begins
    float catchAlong = 0.0f;     // the gravel ends at the catch barrier's face
    float left = 0.0f;           // the road's edges across (left negative), as wide as its collider
    float right = 0.0f;
    std::optional<float> finishAlong;
    // The finish trigger's ends across. The rider's look-ahead ray finds the line by a ray
    // cast, which is only trustworthy on a box of sane proportions: the official line stays
    // 60 m wide (a 70 m by 0.2 m box lets a ray along the lanes through).
    float finishLeft = 0.0f, finishRight = 0.0f;

    // A point given in the strip's frame, in the world; and how far across a world point lies.
    glm::vec3 toWorld(float along, float across, float up = 0.0f) const;
    float acrossOf(const glm::vec3& world) const;
    // The riders' direction, in the world.
    glm::vec3 ahead() const;
};

// The catch barrier: a soft wall across the whole road, this deep and this high.
inline constexpr float kCatchDepth = 1.2f;
inline constexpr float kCatchHeight = 1.6f;

const StripPlan& dragArenaPlan();      // scene 1, along +x
const StripPlan& officialArenaPlan();  // scene 4, along +z on its deck
const StripPlan& practicePlan();       // scene 5, along +z, no finish

}  // namespace game::arena
