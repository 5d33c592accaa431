// A bullet in flight. See bullet.h.
#include "game/minigames/bullet.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/minigames/bomb.h"
#include "game/race/bike_control.h"

namespace game {

namespace {
// The look-ahead covers a little more than a step, for the launch push of the first one.
constexpr float kLookAheadMargin = 1.1f;
}  // namespace

void bullet::onCreate() {
    firedAt_ = world().time().time;
    firedFrom_ = transform().position();
    stretchTracer();
}

void bullet::stretchTracer() {
    engine::GameObject* round = pelor.get();
    if (round == nullptr) return;
    const float length = glm::clamp(glm::length(transform().position() - firedFrom_), 0.01f, kTracerLength);
    round->transform().setLocalPosition({0.0f, 0.0f, -0.5f * length});
    round->transform().setLocalScale({1.0f, 1.0f, length});
}

void bullet::onUpdate() {
    stretchTracer();
    const double age = world().time().time - firedAt_ + engine::Time::kDueSlack;
    if (age >= kBurstAfter) burst();
    if (age >= kRemoveAfter && !removing_) {
        removing_ = true;
        world().destroy(engine::ObjectHandle(gameObject()));
    }
}

// A contact at 500 m/s can be solved and left within one physics tick, before the contact
// events are sampled, and the bullet glances off unreported; so the bullet looks one step
// ahead itself and meets what lies on that stretch before the step moves it there.
void bullet::onFixedUpdate() {
    if (AlreadyExploded) return;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    auto* body = getComponent<engine::RigidBody>();
    if (physics == nullptr || body == nullptr) return;
    const glm::vec3 velocity = body->velocity();
    const float reach = glm::length(velocity) * world().time().fixedDeltaTime * kLookAheadMargin;
    if (reach <= 0.0f) return;
    const glm::vec3 from = transform().position();
    const std::optional<engine::RaycastHit> hit =
        physics->raycast(from, velocity, reach, engine::kAllLayers, false, body);
    if (!hit) return;
    engine::GameObject* object = hit->object.get();
    if (object == nullptr || object->compareTag("playermotor")) return;
    transform().setPosition(hit->point);
    impact(*object);
}

void bullet::onContactEnter(const engine::Contact& contact) {
    if (engine::GameObject* hit = contact.otherObject.get()) impact(*hit);
}

void bullet::impact(engine::GameObject& hit) {
    if (AlreadyExploded || hit.compareTag("playermotor")) return;
    engine::logInfo("Object that collided with me: ", hit.name(), " my parent ", parent);
    engine::logInfo("kena");
    burst();
    if (hit.compareTag("bot")) {
        // The collider may sit on a part under the motorcycle, as the bomb's search allows.
        if (BikeControl* bike = motorcycleOf(hit)) {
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
