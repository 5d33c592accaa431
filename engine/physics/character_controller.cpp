// The character controller's collide-and-slide. See character_controller.h.
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// When a corner or crease uses up all the rounds, the motion still remaining is dropped.
constexpr int kSlideIterations = 4;
constexpr float kCeilingCosine = -0.7f;  // a normal this far down is a ceiling
}  // namespace

int CharacterController::move(const glm::vec3& motion) {
    lastFlags_ = None;
    lastMotion_ = glm::vec3(0.0f);
    const glm::vec3 start = transform().position();
    const PhysicsWorld* physics = PhysicsWorld::of(world());
    if (physics == nullptr) {  // nothing to collide with
        transform().setPosition(start + motion);
        lastMotion_ = motion;
        return lastFlags_;
    }
    const float groundCosine = std::cos(glm::radians(slopeLimit));
    glm::vec3 at = start + center;
    glm::vec3 remaining = motion;
    // The length test also keeps the division below away from zero.
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-5f; ++i) {
        const auto hit = physics->sweepCapsuleStatic(at, radius, height, remaining, collideWith);
        if (!hit) {
            at += remaining;
            break;
        }
        const float length = glm::length(remaining);
        const glm::vec3 direction = remaining / length;
        // Stops short of the surface but never backs off: with the default skin of 0.02, a hit at
        // 0.5 travels 0.48 and a hit at 0.01 travels 0.
        const float travel = std::max(hit->distance - skinWidth, 0.0f);
        at += direction * travel;
        if (hit->normal.y >= groundCosine) {
            lastFlags_ |= Below;
        } else if (hit->normal.y <= kCeilingCosine) {
            lastFlags_ |= Above;
        } else {
            lastFlags_ |= Sides;
        }
        // What is left slides along the surface.
        glm::vec3 left = direction * (length - travel);
        // Takes out the part along the normal: (1, -1, 0) left over on a floor with normal (0, 1,
        // 0) becomes (1, 0, 0).
        left -= hit->normal * glm::dot(left, hit->normal);
        remaining = left;
    }
    // The sweep tracked the capsule's centre, so the offset comes off again to give the object's
    // own position.
    lastMotion_ = at - center - start;
    transform().setPosition(at - center);
    return lastFlags_;
}

}  // namespace engine
