// The rider on a motorcycle, as animator states: where the hands, feet, torso and head go
// for the parameters the bike's code sets each frame.
//
// Parameters: "Speed" (float, m/s), "Lean" (float, -1 left .. 1 right: the body shifts
// and rolls into the turn), "Tuck" (float, 0 upright .. 1 flat on the tank: torso forward,
// hands and head lower) and "Crash" (trigger). States: "Stand" (stopped, feet on the road),
// "Ride" (feet on the pegs; a slow bob with the engine), "Fallen". Stand → Ride above 0.5 m/s,
// back below 0.3; Crash from any state → Fallen. Positions are metres in the bike's space
// (+x right, +y up, +z forward, origin on the road under the seat).
#pragma once

#include "engine/anim/animator.h"

namespace engine {

void addRiderStates(Animator& animator);

// The pose for one state, as the states use it (also handy for tests and tools).
Pose riderPose(const Animator& animator, std::string_view state, float normalizedTime);

}  // namespace engine
