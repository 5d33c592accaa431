// A character controller: an upright capsule that walkers move by a vector. It is no rigid
// body: `move` sweeps the capsule against static colliders and slides along what it meets, so
// a figure walks along walls and stands on floors without being pushed by the simulation.
//
// Model: the capsule (radius, height with the caps, centre in the object's frame; the
// object's rotation and scale are not applied, as a walker only turns about the vertical) is
// swept along the asked motion. At a hit it stops `skinWidth` short, the rest of the motion
// loses its part into the surface, and the sweep goes on with what is left, up to four times.
// A surface whose normal is within `slopeLimit` of up is ground: touching it during a move
// makes `isGrounded()` true until the next move. Dynamic bodies and triggers are ignored.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class CharacterController : public Component {
public:
    enum Flags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.3f;
    float height = 1.8f;
    glm::vec3 center{0.0f, 0.9f, 0.0f};
    float skinWidth = 0.02f;
    float slopeLimit = 45.0f;  // degrees from up that still count as ground
    LayerMask collideWith = kAllLayers;

    // Moves the object by `motion` (world metres), sliding; returns what it touched (Flags).
    int move(const glm::vec3& motion);
    bool isGrounded() const { return (lastFlags_ & Below) != 0; }
    int collisionFlags() const { return lastFlags_; }
    // The displacement of the last move.
    glm::vec3 lastMotion() const { return lastMotion_; }

private:
    int lastFlags_ = None;
    glm::vec3 lastMotion_{0.0f};
};

}  // namespace engine
