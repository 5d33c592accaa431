// A headless world for the brawl tests: the race's motorcycle world (profile, physics, a
// floor) with input, and fighters as the brawl builds them, minus their looks: a kinematic
// body with a trigger capsule, the fighters' animator, a figuraController with its striking
// point, and optionally an enemy's agent and mind.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/brawl/enemy_controller.h"
#include "game/brawl/fighter_animation.h"
#include "game/brawl/figura_controller.h"
#include "tests/game/race/bike_world.h"

namespace game::test {

class BrawlWorld : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        world.addSystem(&inputSystem);
        addFlatFloor(-50.0f, 50.0f, -50.0f, 50.0f);
    }
    void TearDown() override {
        world.removeSystem(&inputSystem);
        BikeWorld::TearDown();
    }

    // A fighter at `at` facing `yaw` degrees (0 = +z), its striking point 0.85 m up at its front.
    figuraController& fighter(const std::string& name, const char* tag, glm::vec3 at, float yaw = 0.0f) {
        engine::World::BuildScope scope(world);
        engine::GameObject& root = world.createObject(name);
        root.setTag(tag);
        root.transform().setPosition(at);
        root.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        root.addComponent<engine::RigidBody>().setKinematic(true);
        auto& capsule = root.addComponent<engine::CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0.0f, 0.9f, 0.0f};
        capsule.isTrigger = true;
        addFighterAnimator(root);
        engine::GameObject& hitter = world.createObject("Hitter", &root);
        hitter.transform().setLocalPosition({0.0f, 0.85f, 0.3f});
        auto& combat = root.addComponent<figuraController>();
        combat.hitter = engine::ObjectHandle(hitter);
        return combat;
    }
    // An enemy with its agent (stopping at `reach`) and mind, chasing `target`.
    EnemyController& enemy(const std::string& name, glm::vec3 at, engine::GameObject& target, float reach = 1.0f) {
        figuraController& body = fighter(name, kEnemyFighterTag, at);
        auto& agent = body.gameObject().addComponent<engine::NavAgent>();
        agent.stoppingDistance = reach;
        auto& mind = body.gameObject().addComponent<EnemyController>();
        mind.target = engine::ObjectHandle(target);
        return mind;
    }
    engine::Input& input() { return inputSystem.input(); }
    void tap(engine::Key key) {
        input().keyDown(key);
        runFor(0.025);
        input().keyUp(key);
    }

    engine::InputSystem inputSystem;
};

}  // namespace game::test
