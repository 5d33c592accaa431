// The simulation follows the components: colliders and bodies added, enabled, disabled,
// deactivated, moved or destroyed at run time take effect at the next step, components made
// before the physics world joined are taken in, and either the world or the physics world may
// go first.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/physics_scene.h"

namespace engine::test {
namespace {

// The ray starts 20 above the given point and runs 40 straight down, so it covers heights from
// at.y + 20 to at.y - 20 and finds a collider that hangs higher up or has fallen. Only the nearest
// hit counts: a collider hidden beneath another one is reported as not there.
bool rayHits(PhysicsScene& scene, const glm::vec3& at, const Collider* expected) {
    const auto hit = scene.physics.raycast(at + glm::vec3(0.0f, 20.0f, 0.0f), {0, -1, 0}, 40.0f);
    return hit.has_value() && hit->collider.get() == expected;
}

TEST(Lifecycle, ColliderChangesOnABodyTakeEffectAtTheNextStep) {
    // Without gravity the body stays at the origin, so rays aimed at fixed places keep their
    // meaning through every step below.
    PhysicsSettings settings;
    settings.gravity = glm::vec3(0.0f);
    PhysicsScene scene(settings);
    GameObject& root = scene.world.createObject("body");
    root.addComponent<BoxCollider>();
    RigidBody& body = root.addComponent<RigidBody>();
    scene.step();
    GameObject& wing = scene.world.createObject("wing", &root);
    wing.transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    auto& wingBox = wing.addComponent<BoxCollider>();
    const glm::vec3 wingAt(3.0f, 0.0f, 0.0f);

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool wingThere;
    };
    // The rows build on each other: each starts from the state the row before it left, so their
    // order matters. The first applies nothing, because the wing was added after the step above
    // and the loop's own step has to take it in.
    const Change changes[] = {
        {"a collider added to a child", [] {}, true},
        {"the collider disabled", [&] { wingBox.setEnabled(false); }, false},
        {"enabled again", [&] { wingBox.setEnabled(true); }, true},
        {"its object deactivated", [&] { wing.setActive(false); }, false},
        {"activated again", [&] { wing.setActive(true); }, true},
        {"made a trigger", [&] { wingBox.setTrigger(true); }, false},
        {"made solid again", [&] { wingBox.setTrigger(false); }, true},
    };
    for (const Change& change : changes) {
        change.apply();
        scene.step();
        EXPECT_EQ(rayHits(scene, wingAt, &wingBox), change.wingThere) << change.what;
        // A change to the wing must not cost the body its other collider.
        EXPECT_TRUE(rayHits(scene, glm::vec3(0.0f), root.getComponent<BoxCollider>())) << change.what;
        if (change.wingThere) {
            const auto hit = scene.physics.raycast(wingAt + glm::vec3(0, 20, 0), {0, -1, 0}, 40.0f);
            EXPECT_EQ(hit->body.get(), &body) << "the wing is part of the body: " << change.what;
        }
    }
}

TEST(Lifecycle, ARigidBodyAddedOrDestroyedTurnsItsCollidersDynamicOrStatic) {
    PhysicsScene scene;
    scene.addFloor();
    BoxCollider& box = scene.addStaticBox({0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), "crate");
    scene.run(0.5f);
    EXPECT_FLOAT_EQ(box.transform().position().y, 5.0f) << "static: it hangs there";
    EXPECT_TRUE(rayHits(scene, {0.0f, 0.0f, 0.0f}, &box));

    // The unit box drops from 5 to 0.5, half its height above the floor's top at 0. At ordinary
    // gravity 4.5 m take just under a second, so two seconds leave time to settle.
    RigidBody& body = box.gameObject().addComponent<RigidBody>();
    scene.run(2.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f) << "with a body it falls and lands";

    // Well above the resting height of 0.5, so a body left behind would show itself by falling
    // more than a metre in the next half second.
    box.transform().setPosition({0.0f, 3.0f, 0.0f});
    scene.world.destroy(body);
    scene.run(0.5f);
    EXPECT_FLOAT_EQ(box.transform().position().y, 3.0f) << "static again, it stays where it was put";
    EXPECT_TRUE(rayHits(scene, {0.0f, 0.0f, 0.0f}, &box));
}

TEST(Lifecycle, MovingAStaticCollidersObjectMovesItAtTheNextStep) {
    PhysicsScene scene;
    BoxCollider& wall = scene.addStaticBox({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "wall");
    scene.step();
    EXPECT_TRUE(rayHits(scene, {0.0f, 0.0f, 0.0f}, &wall));
    wall.transform().setPosition({10.0f, 0.0f, 0.0f});
    scene.step();
    // The old place must be empty as well as the new one filled, or a copy left behind would go
    // unnoticed.
    EXPECT_FALSE(rayHits(scene, {0.0f, 0.0f, 0.0f}, &wall));
    EXPECT_TRUE(rayHits(scene, {10.0f, 0.0f, 0.0f}, &wall));
    EXPECT_NEAR(wall.boundsCenter().x, 10.0f, 1e-5f);
}

TEST(Lifecycle, DestroyingObjectsMidSimulationLeavesNothingBehind) {
    PhysicsScene scene;
    scene.addFloor();
    RigidBody& first = scene.addBox({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f, "first");
    RigidBody& second = scene.addBox({0.0f, 1.5f, 0.0f}, glm::vec3(1.0f), 1.0f, "second");
    GameObject& child = scene.world.createObject("child", &second.gameObject());
    child.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
    auto& childBox = child.addComponent<BoxCollider>();
    scene.run(0.5f);
    ASSERT_TRUE(rayHits(scene, {2.0f, 0.0f, 0.0f}, &childBox));
    scene.world.destroy(child);  // a collider of a body
    scene.step();
    EXPECT_FALSE(rayHits(scene, {2.0f, 0.0f, 0.0f}, nullptr));
    // The upper box may already be at rest on this one, so it has to notice that its support is
    // gone. The 1 m drop takes about 0.45 s, well within the second that follows.
    scene.world.destroy(ObjectHandle(first.gameObject()));  // the body underneath
    scene.run(1.0f);
    EXPECT_NEAR(second.position().y, 0.5f, 0.01f) << "the upper box dropped onto the floor";
}

TEST(Lifecycle, ComponentsMadeBeforeThePhysicsWorldJoinedAreTakenIn) {
    World world;
    GameObject& floor = world.createObject("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    GameObject& box = world.createObject("box");
    box.transform().setPosition({0.0f, 2.0f, 0.0f});
    box.addComponent<BoxCollider>();
    box.addComponent<RigidBody>();
    // Built last: the colliders and the body above exist already and must be picked up without
    // being added again.
    PhysicsWorld physics(world);
    world.addSystem(&physics);
    for (int i = 0; i < 100; ++i) world.runFrame(PhysicsScene::kStep);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
    // The world was given a plain pointer, and physics, declared later, is destroyed first, so it
    // is taken out before it goes.
    world.removeSystem(&physics);
}

TEST(Lifecycle, EitherWorldMayGoFirst) {
    // The physics world first (removed, then gone), its components living on.
    {
        World world;
        auto physics = std::make_unique<PhysicsWorld>(world);
        world.addSystem(physics.get());
        GameObject& box = world.createObject("box");
        box.addComponent<BoxCollider>();
        RigidBody& body = box.addComponent<RigidBody>();
        world.runFrame(PhysicsScene::kStep);
        world.removeSystem(physics.get());
        physics.reset();
        // The components outlive the simulation, so their links into it must be cleared; the
        // destroy below then has to work with no physics world left.
        EXPECT_EQ(body.native(), nullptr);
        EXPECT_EQ(body.physicsData, nullptr);
        world.destroy(ObjectHandle(box));
    }
    // The world first: its objects leave the physics world as they go.
    {
        auto world = std::make_unique<World>();
        PhysicsWorld physics(*world);
        world->addSystem(&physics);
        GameObject& box = world->createObject("box");
        box.addComponent<SphereCollider>();
        box.addComponent<RigidBody>();
        world->runFrame(PhysicsScene::kStep);
        // The physics world is still registered here and has to cope with the objects leaving
        // while their world is torn down.
        world.reset();
        EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, 20.0f).has_value());
        World empty;
        PhysicsWorld fresh(empty);
        EXPECT_EQ(physics.stateHash(), fresh.stateHash()) << "no body left";
    }
}

}  // namespace
}  // namespace engine::test
