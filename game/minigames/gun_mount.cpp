// The gun's swivel. See gun_mount.h.
#include "game/minigames/gun_mount.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/race/bike_control.h"

namespace game {

namespace {
// Works out the gun's local rotation afresh each frame from the shooter's firing flag, bullet
// speed and motorcycle velocity. The rotation starts as identity and is replaced only when a bot
// chassis lies within range and the swivel limit, so a failed test straightens the gun for that
// frame.
constexpr glm::vec3 kStraight{0.0f, 0.0f, 1.0f};
}  // namespace

void GunMount::onUpdate() {
    const ShootingPlayer* shooter = gun.get();
    engine::Transform& mount = transform();
    glm::quat aim(1.0f, 0.0f, 0.0f, 0.0f);
    if (shooter != nullptr && shooter->firing) {
        if (target_.empty()) target_ = world().findWithTag("bot");
        BikeControl* bot = target_ ? target_->getComponentInParent<BikeControl>() : nullptr;
        const engine::Collider* chassis = bot != nullptr ? bot->gameObject().getComponentInChildren<engine::BoxCollider>() : nullptr;
        if (chassis != nullptr) {
            const glm::vec3 muzzle = mount.position();
            glm::vec3 point = chassis->boundsCenter();
            const float distance = glm::length(point - muzzle);
            const engine::RigidBody* botBody = bot->getRigiBody();
            const engine::RigidBody* ownBody = shooter->ParentBike.get();
            if (botBody != nullptr && shooter->bulletSpeed > 0.0f) {
                const glm::vec3 ownVelocity = ownBody != nullptr ? ownBody->velocity() : glm::vec3(0.0f);
                // The shot inherits the shooter's velocity, so only relative motion is led. A bot
                // 100 m away at 500 m/s is 0.2 s off; drifting 10 m/s sideways, it is aimed at 2 m
                // ahead.
                point += (botBody->velocity() - ownVelocity) * (distance / shooter->bulletSpeed);
            }
            const engine::Transform* parent = mount.parent();
            const glm::quat parentRotation = parent != nullptr ? parent->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            const glm::vec3 toward = point - muzzle;
            if (distance > 0.01f && distance <= range) {
                const glm::vec3 local = glm::normalize(glm::inverse(parentRotation) * toward);
                // Rounding can carry the dot product just past 1, where acos gives NaN.
                const float off = std::acos(glm::clamp(glm::dot(local, kStraight), -1.0f, 1.0f));
                const glm::vec3 axis = glm::cross(kStraight, local);
                // Dead ahead the cross product is zero and cannot be normalized; identity already
                // fits.
                if (glm::degrees(off) <= maxSwivel && glm::length(axis) > 1e-6f) {
                    aim = glm::angleAxis(off, glm::normalize(axis));
                }
            }
        }
    }
    mount.setLocalRotation(aim);
}

}  // namespace game
