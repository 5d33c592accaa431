// The brawl yard's frames allocate nothing while the fight builds up: the player walks on the
// keys, an enemy sees it and chases over the yard's grid (re-planning every half second), the
// camera trails and the HUD stands. Links the counting allocator, so it is a program of its own.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "game/brawl/enemy_controller.h"
#include "game/brawl/figura_controller.h"
#include "game/content/brawl_scene.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

TEST(BrawlAllocation, WalkingAndChasingAllocateNothing) {
    engine::World world;
    engine::PhysicsWorld physics(world);
    engine::InputSystem input;
    engine::UiSystem ui(world, &input.input());
    world.addSystem(&physics);
    world.addSystem(&input);
    world.addSystem(&ui);
    {
        engine::World::BuildScope scope(world);
        buildBrawlYard(world);
    }
    const auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40.0 + 0.5); ++i) world.runFrame(0.025);
    };
    input.input().keyDown(engine::Key::W);
    frames(0.05);
    engine::NavGrid* grid = world.findComponent<engine::NavGrid>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->ensureBaked()) << "baked once, up front";
    frames(0.6);
    engine::GameObject& player = *world.find("PlayerFighter");
    engine::NavAgent* chaser = world.find("Enemy1")->getComponent<engine::NavAgent>();
    figuraController* fighter = player.getComponent<figuraController>();
    ASSERT_TRUE(chaser != nullptr && fighter != nullptr);
    ASSERT_TRUE(chaser->hasDestination()) << "the enemy has seen the player";

    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    const glm::vec3 playerBefore = player.transform().position();
    const glm::vec3 chaserBefore = chaser->transform().position();
    test_support::startCountingAllocations();
    frames(1.0);
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(player.transform().position().z, playerBefore.z + 2.0f) << "the player walked";
    EXPECT_GT(glm::distance(chaser->transform().position(), chaserBefore), 1.5f) << "the enemy chased";
    EXPECT_EQ(fighter->health, 100) << "before any blow";
    input.input().keyUp(engine::Key::W);
    world.removeSystem(&ui);
    world.removeSystem(&input);
    world.removeSystem(&physics);
}

}  // namespace
}  // namespace game::test
