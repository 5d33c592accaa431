// Passing what moves on the road ahead: the street riders' lane choice. A rider heading for a
// point on the road's middle looks down three corridors toward it, the middle and one to each
// side, for a moving body (a traffic car, an obstacle, another rider; the road, kerbs,
// railings and the race's lines do not count) and rides the clearest one: the middle while it
// is free, else the side it is already on while that is free, else the free side, else the one
// whose first body is farthest. The traffic keeps to lanes 5 m either side of the middle and
// the obstacles drive 2.5 m either side of it, so the middle passes both, and a side corridor
// of 2.5 m passes a rider on the middle. Keeping the grid's sides instead (tried) put the bots
// into the traffic in the tightest bend.
#pragma once

#include <array>

#include <glm/glm.hpp>

namespace engine {
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace game {

struct RoadDodge {
    static constexpr std::array<float, 3> kLanes{0.0f, -2.5f, 2.5f};  // metres across, + right
    static constexpr float kLookRange = 100.0f;   // metres ahead: 1.5 s of a rider and an obstacle closing
    static constexpr float kEyeHeight = 0.5f;     // above the rider's root
    static constexpr float kClearOfSelf = 2.0f;   // the corridor starts this far ahead
    static constexpr float kCorridorHalfWidth = 0.9f;  // a motorcycle and a margin

    // How far down a corridor the first moving body lies (`kLookRange` when none).
    static float clearAhead(const engine::PhysicsWorld& physics, const engine::RigidBody* self,
                            const glm::vec3& from, const glm::vec3& toward, float across);
    // The lane offset (one of `kLanes`) to ride toward `toward` from `from`, given the one
    // ridden now.
    static float pickLane(const engine::PhysicsWorld& physics, const engine::RigidBody* self,
                          const glm::vec3& from, const glm::vec3& toward, float current);
    // `toward` moved `across` metres to the right of the way from `from`.
    static glm::vec3 shifted(const glm::vec3& from, const glm::vec3& toward, float across);
};

}  // namespace game
