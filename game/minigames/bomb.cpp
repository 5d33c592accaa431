// The bomb and booster. See bomb.h.
#include "game/minigames/bomb.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/race/bike_control.h"

namespace game {

// Turns a trigger hit into a boost or an explosion, depending on c. When c is not 0, the
// motorcycle that entered is boosted and the object stays in place; when it is 0, explode crashes
// tagged motorcycles in range, pushes other bodies and destroys the object. Both paths reach the
// BikeControl through motorcycleOf, which looks at the collider's own object and up to two
// parents, so a more deeply nested collider gives null.
BikeControl* motorcycleOf(engine::GameObject& colliderObject) {
    engine::Transform* at = &colliderObject.transform();
    const char* levels[] = {"dapat rb 51", "dapat rb 48", "dapat rb 45 "};
    for (const char* level : levels) {
        if (at == nullptr) return nullptr;
        if (auto* bike = at->gameObject().getComponent<BikeControl>()) {
            engine::logInfo(level, colliderObject.name());
            return bike;
        }
        at = at->parent();
    }
    return nullptr;
}

void bomb::onStart() { engine::logInfo("result % ", c); }

void bomb::onTriggerEnter(engine::Collider& other) {
    // The colliders that entered with the one that set it off find it gone.
    if (exploded_) return;
    engine::GameObject& entering = other.gameObject();
    if (c != 0) {
        engine::logInfo("crash player ", entering.name());
        try {
            if (BikeControl* bike = motorcycleOf(entering)) bike->AddThurst();
        } catch (const std::exception&) {
            engine::logInfo("crash player error ", entering.name());
        }
        return;
    }
    explode();
    if (entering.compareTag("playermotor")) {
        engine::logInfo("bom triggered");
        // The blast may have crashed this motorcycle already; asking again covers one whose
        // collider the sphere did not find.
        if (BikeControl* bike = motorcycleOf(entering)) bike->ForceCrash();
    }
}

void bomb::explode() {
    exploded_ = true;
    const glm::vec3 centre = transform().position();
    if (!exp.empty()) {
        if (engine::ObjectHandle effect = world().instantiate(exp, centre, transform().rotation())) {
            // The effect is an object of its own and outlives the bomb, so it gets its own delayed
            // removal.
            world().destroy(effect, 3.0f);
        }
    }
    if (engine::GameObject* sound = soundBomb.get()) {
        if (auto* source = sound->getComponent<engine::AudioSource>()) source->play();
    }
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world())) {
        std::vector<engine::Handle<engine::Collider>> nearby;
        physics->overlapSphere(centre, radius, nearby, engine::kAllLayers, false);
        for (const auto& handle : nearby) {
            // A collider that went away while an earlier one was handled resolves to null and is
            // skipped.
            engine::Collider* collider = handle.get();
            if (collider == nullptr) continue;
            engine::GameObject& object = collider->gameObject();
            if (object.compareTag("playermotor")) {
                if (BikeControl* bike = motorcycleOf(object)) bike->ForceCrash();
                // Tagged objects get no explosion force, even when no BikeControl is found for
                // them.
                continue;
            }
            engine::logInfo("ada nearby ", object.name());
            if (engine::RigidBody* body = collider->attachedRigidBody()) {
                body->addExplosionForce(expForce, centre, radius);
            }
        }
    }
    world().destroy(engine::ObjectHandle(gameObject()));
}

}  // namespace game
