// The enemy's mind: within its look radius (10, the edge included) it walks at its target,
// beyond it changes nothing; within the agent's stopping distance it locks on, strikes and
// turns to the target; a dead enemy neither walks nor strikes; a strike pause spaces strikes.
#include <cmath>

#include "tests/game/brawl/brawl_world.h"

namespace game::test {
namespace {

class EnemyTest : public BrawlWorld {};

TEST_F(EnemyTest, ChasesFromItsLookRadiusInclusive) {
    struct Case {
        float distance;
        bool chases;
        const char* why;
    };
    const Case cases[] = {
        {9.0f, true, "inside the radius"},
        {10.0f, true, "exactly at the radius"},
        {10.5f, false, "beyond the radius: neither chases nor strikes"},
    };
    for (const Case& c : cases) {
        engine::Log::instance().startCapture();
        engine::GameObject& target = world.createObject("target");
        target.transform().setPosition({c.distance, 0.0f, 0.0f});
        EnemyController& mind = enemy("enemy", {0.0f, 0.0f, 0.0f}, target);
        runFor(0.025);
        EXPECT_EQ(mind.agent->hasDestination(), c.chases) << c.why;
        EXPECT_EQ(mind.animator->getBool("run"), c.chases) << c.why;
        runFor(0.5);
        EXPECT_EQ(mind.transform().position().x > 0.5f, c.chases) << c.why << ": it walked";
        EXPECT_FALSE(mind.lockedTarget) << c.why;
        EXPECT_FALSE(logged("kicking") || logged("pounch")) << c.why;
        world.destroy(engine::ObjectHandle(mind.gameObject()));
        world.destroy(engine::ObjectHandle(target));
    }
}

TEST_F(EnemyTest, WithinReachItLocksOnStrikesAndTurnsToTheTarget) {
    figuraController& player = fighter("player", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    EnemyController& mind = enemy("enemy", {0.8f, 0.0f, 0.0f}, player.gameObject());  // facing +z, target at its left
    runFor(0.5);
    EXPECT_TRUE(mind.lockedTarget);
    EXPECT_FALSE(mind.animator->getBool("run")) << "standing to fight";
    const glm::vec3 facing = mind.transform().forward();
    EXPECT_LT(facing.x, -0.9f) << "turned toward the target";
    runFor(0.5);
    EXPECT_LT(player.health, 100) << "its strikes land";
}

TEST_F(EnemyTest, AChaserThatStoppedAtItsDistanceLocksOnAndStrikes) {
    figuraController& player = fighter("player", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    EnemyController& mind = enemy("enemy", {-2.0f, 0.0f, 5.0f}, player.gameObject(), 1.1f);
    runFor(3.0);
    EXPECT_NEAR(glm::distance(mind.transform().position(), player.transform().position()), 1.1f, 0.02f)
        << "the agent stopped at its distance";
    EXPECT_TRUE(mind.lockedTarget) << "and that is within reach";
    EXPECT_LT(player.health, 100);

    // Where the agent stops is its distance give or take rounding (it read 1.1000001 for a
    // stopping distance of 1.1 in the yard): a hair beyond still counts as within reach.
    engine::GameObject& target = world.createObject("target");
    target.transform().setPosition({20.0f, 0.0f, 0.0f});
    EnemyController& beyond = enemy("beyond", {20.0f, 0.0f, 1.105f}, target, 1.1f);
    if (auto* agent = beyond.getComponent<engine::NavAgent>()) agent->isStopped = true;
    runFor(0.1);
    EXPECT_TRUE(beyond.lockedTarget);
}

TEST_F(EnemyTest, ADeadEnemyNeitherWalksNorStrikes) {
    figuraController& player = fighter("player", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    EnemyController& mind = enemy("enemy", {0.0f, 0.0f, 5.0f}, player.gameObject());
    runFor(0.5);
    const glm::vec3 before = mind.transform().position();
    ASSERT_LT(before.z, 5.0f) << "it was walking";
    mind.combat->health = 0;
    runFor(1.0);
    EXPECT_LT(glm::distance(mind.transform().position(), before), 0.1f) << "stopped where it fell";
    EXPECT_FALSE(mind.animator->getBool("run"));
    player.transform().setPosition(mind.transform().position() + glm::vec3(0.0f, 0.0f, -0.8f));
    runFor(1.0);
    EXPECT_EQ(player.health, 100);
}

TEST_F(EnemyTest, AStrikePauseSpacesTheStrikes) {
    figuraController& player = fighter("player", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    EnemyController& mind = enemy("enemy", {0.0f, 0.0f, 0.8f}, player.gameObject());
    mind.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    mind.strikePause = 2.0f;
    runFor(2.5);
    EXPECT_EQ(player.health, 60) << "a strike at once and one 2 s later, where without the pause there would be six";
}

}  // namespace
}  // namespace game::test
