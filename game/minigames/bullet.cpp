// A bullet in flight. See bullet.h.
#include "game/minigames/bullet.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/minigames/bomb.h"
#include "game/race/bike_control.h"

namespace game {

namespace {
constexpr int kImpactSparks = 24;
}  // namespace

void bullet::onCreate() { firedAt_ = world().time().time; }

void bullet::onUpdate() {
    const double age = world().time().time - firedAt_ + engine::Time::kDueSlack;
    if (age >= kBurstAfter) burst();
    if (age >= kRemoveAfter && !removing_) {
        removing_ = true;
        world().destroy(engine::ObjectHandle(gameObject()));
    }
}

void bullet::onContactEnter(const engine::Contact& contact) {
    engine::GameObject* hit = contact.otherObject.get();
    if (hit == nullptr || AlreadyExploded || hit->compareTag("playermotor")) return;
    engine::logInfo("Object that collided with me: ", hit->name(), " my parent ", parent);
    engine::logInfo("kena");
    burst();
    if (hit->compareTag("bot")) {
        // The collider may sit on a part under the motorcycle, as the bomb's search allows.
        if (BikeControl* bike = motorcycleOf(*hit)) {
            bike->ForceCrash();
        } else {
            engine::logInfo("BIKEA null");
        }
    }
}

void bullet::burst() {
    if (AlreadyExploded) return;
    AlreadyExploded = true;
    // A spent bullet stays where it burst and hits nothing more.
    if (auto* body = getComponent<engine::RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        body->setKinematic(true);
        body->setDetectCollisions(false);
    }
    if (pelor) world().destroy(pelor);
    if (engine::ParticleSystem* effect = explode.get()) effect->emit(kImpactSparks);
}

}  // namespace game
