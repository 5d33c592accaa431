// A headless race world for the shooting game: the motorcycle world (profile, physics) with the
// bullet template registered, real motorcycle templates (their rider can be thrown off) and a
// gun on a body of its own that a test can aim and move.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/content/bike_templates.h"
#include "game/content/weapons.h"
#include "game/minigames/bullet.h"
#include "game/minigames/shooting_player.h"
#include "tests/game/race/bike_world.h"

namespace game::test {

// A component the test's template put there; throws (failing the test) when it is not.
template <typename T> T& componentOf(engine::GameObject& object) {
    T* found = object.getComponent<T>();
    if (found == nullptr) throw std::logic_error("test object lacks a component: " + object.name());
    return *found;
}

class WeaponsWorld : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        registerBulletTemplate(world);
    }

    // A weightless shooter: a body with a small box (tagged "playermotor", as the player's
    // motorcycle is) and the gun 1 m ahead of its centre, facing `yawDegrees`.
    ShootingPlayer& addShooter(glm::vec3 at, float yawDegrees = 0.0f) {
        engine::World::BuildScope scope(world);
        engine::GameObject& root = world.createObject("shooter");
        root.setTag("playermotor");
        root.transform().setPosition(at);
        root.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
        root.addComponent<engine::BoxCollider>().size = glm::vec3(0.4f);
        auto& body = root.addComponent<engine::RigidBody>();
        body.setUseGravity(false);
        engine::GameObject& gun = world.createObject("gun", &root);
        gun.transform().setLocalPosition({0.0f, 0.0f, 1.0f});
        auto& shooter = gun.addComponent<ShootingPlayer>();
        shooter.ParentName = root.name();
        shooter.ParentBike = engine::Handle<engine::RigidBody>(&body);
        return shooter;
    }

    // A motorcycle from the race's template, the player's ("playermotor") or a bot's ("bot").
    BikeControl& addMotorcycle(const std::string& name, bool bot, glm::vec3 at, float yawDegrees = 0.0f) {
        engine::World::BuildScope scope(world);
        engine::GameObject& root = buildDragMotorcycle(world, bikeModel(0), bot, name);
        root.transform().setPosition(at);
        root.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
        return componentOf<BikeControl>(root);
    }

    // A static box, 4 m square and 0.5 m thick across +z, standing in a bullet's way.
    engine::BoxCollider& addStaticBoxAt(const std::string& name, glm::vec3 at) {
        engine::GameObject& object = world.createObject(name);
        object.transform().setPosition(at);
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = {4.0f, 4.0f, 0.5f};
        return box;
    }

    // The bullet in flight (the only one the test fired), or nullptr.
    bullet* flyingBullet() {
        engine::GameObject* round = world.find("peluru").get();
        return round != nullptr ? round->getComponent<bullet>() : nullptr;
    }
};

}  // namespace game::test
