// The street riders' lane choice. See road_dodge.h.
#include "game/street/road_dodge.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace game {

namespace {
// The right of a flat heading (+x right of +z, as the rest of the street reads it).
glm::vec3 rightOf(const glm::vec3& way) {
    const glm::vec2 flat = glm::normalize(glm::vec2(way.x, way.z));
    return {flat.y, 0.0f, -flat.x};
}
}  // namespace

glm::vec3 RoadDodge::shifted(const glm::vec3& from, const glm::vec3& toward, float across) {
    glm::vec3 way = toward - from;
    way.y = 0.0f;
    if (glm::dot(way, way) < 1e-6f) return toward;
    return toward + rightOf(way) * across;
}

float RoadDodge::clearAhead(const engine::PhysicsWorld& physics, const engine::RigidBody* self,
                            const glm::vec3& from, const glm::vec3& toward, float across) {
    glm::vec3 way = toward - from;
    way.y = 0.0f;
    const float length = glm::length(way);
    if (length < 1e-3f) return kLookRange;
    const glm::vec3 ahead = way / length;
    const glm::vec3 right = rightOf(way);
    // The corridor runs parallel to the way, `across` to its side, from a little ahead of the
    // rider, at the height of a car's body; its two edges are looked down the whole range, past
    // the point aimed at: an obstacle coming the other way closes faster than the aim is far.
    const float range = kLookRange;
    float clear = kLookRange;
    for (const float edge : {-kCorridorHalfWidth, kCorridorHalfWidth}) {
        const glm::vec3 origin =
            from + right * (across + edge) + ahead * kClearOfSelf + glm::vec3(0.0f, kEyeHeight, 0.0f);
        // Only a moving body counts (the road's furniture is static), so the ray asks for the
        // bodies alone: a walk of every piece of road and kerb it crosses is needed only to
        // tell whether one of them hides a body it meets.
        if (const auto hit = physics.raycastBody(origin, ahead, range, self)) clear = std::min(clear, hit->distance);
    }
    return clear;
}

float RoadDodge::pickLane(const engine::PhysicsWorld& physics, const engine::RigidBody* self,
                          const glm::vec3& from, const glm::vec3& toward, float current) {
    float best = current, bestClear = -1.0f;
    // The middle first, then the lane ridden now, then the sides: the first free one wins.
    const std::array<float, 4> order{kLanes[0], current, kLanes[1], kLanes[2]};
    for (const float lane : order) {
        const float clear = clearAhead(physics, self, from, toward, lane);
        if (clear >= kLookRange) return lane;
        if (clear > bestClear) {
            bestClear = clear;
            best = lane;
        }
    }
    return best;
}

}  // namespace game
