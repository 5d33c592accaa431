// The straight-driving road obstacle. See car_move.h.
#include "game/street/car_move.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"

namespace game {

namespace {
// Drives an obstacle through one flag, start: a routine raises it after the wait, onUpdate pushes
// the body while it is up, and a blocking contact drops it. Both touch handlers compare object
// names exactly, so a renamed marker would stop obstacles instead of removing them.
constexpr std::string_view kEndMarker = "endgangguan";
}  // namespace

bool carMove::isRoadSurface(std::string_view name) {
    return name == "plane" || name == "road_0001" || name == "road_0002";
}

void carMove::onStart() {
    m_Body = getComponent<engine::RigidBody>();
    m_Speed = kSpeed;
    startRoutine("WaitThenStart", WaitThenStart());
}

engine::Routine carMove::WaitThenStart() {
    co_await engine::waitSeconds(kStartDelay);
    start = true;
}

void carMove::onUpdate() {
    if (!start) return;
    // The whole velocity is rewritten each frame, so the path follows the current heading and any
    // sideways or vertical speed gained in between is lost.
    if (engine::RigidBody* body = m_Body.get()) body->setVelocity(transform().forward() * m_Speed);
}

void carMove::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() == kEndMarker) world().destroy(engine::ObjectHandle(gameObject()));
}

void carMove::onContactEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.otherObject.get();
    // An obstacle whose contact partner no longer resolves drives on.
    if (other == nullptr) return;
    if (other->name() == kEndMarker) {
        world().destroy(engine::ObjectHandle(gameObject()));
    } else if (isRoadSurface(other->name())) {
        engine::logDebug("Collision ", other->name());
    } else {
        engine::logDebug("carMove stopped by ", other->name());
        // It stays where the knock leaves it: the drag brings it to rest there (and to sleep).
        if (start) {
            if (engine::RigidBody* body = m_Body.get()) body->setDrag(kStoppedDrag);
        }
        // With start still up, onUpdate would overwrite both the knock and the drag on the next
        // frame.
        start = false;
    }
}

}  // namespace game
