// The navigation grid and agent: the wall is baked as blocked (and a dynamic body or a trigger
// is not), a path goes round the wall's end, the agent walks it without touching the wall and
// stops at its stopping distance from the goal (along the path), a goal inside an obstacle is
// replaced by the nearest free spot, and a moved destination is followed.
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_scene.h"

namespace engine::test {
namespace {

class NavTest : public ::testing::Test, public NavScene {};

TEST_F(NavTest, TheBakeBlocksStaticCollidersOnly) {
    EXPECT_FALSE(grid->ensureBaked()) << "before the first step the colliders are not in the simulation";
    addBox({7.0f, 0.5f, 7.0f}, glm::vec3(1.0f)).setKinematic(true);
    addTrigger({-7.0f, 0.5f, 7.0f}, glm::vec3(1.0f));
    step();
    ASSERT_TRUE(grid->ensureBaked());
    struct Case {
        glm::vec3 point;
        bool walkable;
        const char* why;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, "inside the wall"},
        {{4.2f, 0.0f, 0.0f}, false, "beside the wall's end, closer than the agents' radius"},
        {{5.0f, 0.0f, 0.0f}, true, "past the wall's end with room for a body"},
        {{0.0f, 0.0f, -6.0f}, true, "open floor (the floor itself blocks nothing)"},
        {{7.0f, 0.0f, 7.0f}, true, "a body that moves is no obstacle of the level"},
        {{-7.0f, 0.0f, 7.0f}, true, "a trigger is no obstacle"},
        {{11.0f, 0.0f, 0.0f}, false, "off the grid"},
    };
    for (const Case& c : cases) EXPECT_EQ(grid->walkable(c.point), c.walkable) << c.why;
}

TEST_F(NavTest, AGridMadeInARunningWorldWaitsForItsLevelsColliders) {
    step(5);
    // A new level laid out between steps, as a scene load does: its wall is not in yet.
    addStaticBox({0.0f, 1.0f, 8.0f}, {4.0f, 2.0f, 0.5f}, "new wall");
    auto& late = world.createObject("late grid").addComponent<NavGrid>();
    late.minCorner = {-10.0f, -10.0f};
    late.size = {20.0f, 20.0f};
    EXPECT_FALSE(late.ensureBaked());
    step();
    ASSERT_TRUE(late.ensureBaked());
    EXPECT_FALSE(late.walkable({0.0f, 0.0f, 8.0f})) << "the new wall is in the bake";
}

TEST_F(NavTest, APathGoesRoundTheWallAndEndsAtTheGoal) {
    step();
    std::vector<glm::vec3> path;
    path.reserve(grid->maxPathLength());
    ASSERT_TRUE(grid->findPath(start, goal, path));
    ASSERT_GE(path.size(), 2u) << "not straight through the wall";
    EXPECT_EQ(path.back(), goal);
    // Every leg keeps off the wall.
    glm::vec3 from = start;
    for (const glm::vec3& corner : path) {
        for (int i = 0; i <= 50; ++i) {
            const glm::vec3 p = glm::mix(from, corner, static_cast<float>(i) / 50.0f);
            EXPECT_FALSE(inWall(p, 0.3f)) << "leg to (" << corner.x << ", " << corner.z << ") at " << p.x << ", " << p.z;
        }
        from = corner;
    }
}

TEST_F(NavTest, TheAgentWalksRoundTheWallAndStopsAtItsDistance) {
    agent->stoppingDistance = 1.0f;
    agent->setDestination(goal);
    float nearestToWall = 1e9f;
    for (int i = 0; i < 500; ++i) {
        step();
        EXPECT_FALSE(inWall(at(), 0.3f)) << "frame " << i << " at " << at().x << ", " << at().z;
        nearestToWall = std::min(nearestToWall, std::abs(at().z));
    }
    EXPECT_NEAR(glm::distance(at(), goal), 1.0f, 0.05f) << "stopped its distance short of the goal";
    EXPECT_NEAR(agent->remainingDistance(), 1.0f, 0.05f);
    EXPECT_LT(nearestToWall, 0.5f) << "it passed the wall's line, round its end";
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f)) << "standing";
    EXPECT_EQ(at().y, start.y) << "walks on its own plane";
}

TEST_F(NavTest, AGoalInsideAnObstacleLeadsToTheNearestFreeSpot) {
    agent->setDestination({0.0f, 0.0f, 0.0f});  // in the wall
    for (int i = 0; i < 300; ++i) step();
    EXPECT_FALSE(inWall(at(), 0.3f));
    EXPECT_LT(std::abs(at().z), 1.2f) << "right up against the wall, on the start's side";
    EXPECT_LT(at().z, 0.0f);
}

TEST_F(NavTest, AMovedDestinationIsFollowed) {
    agent->setDestination(goal);
    for (int i = 0; i < 40; ++i) step();
    const glm::vec3 elsewhere{-8.0f, 0.0f, -8.0f};
    agent->setDestination(elsewhere);
    for (int i = 0; i < 300; ++i) step();
    EXPECT_NEAR(glm::distance(at(), elsewhere), 0.0f, 0.05f);
}

TEST_F(NavTest, WithNoGridTheAgentWalksStraight) {
    world.destroy(ObjectHandle(grid->gameObject()));
    agent->setDestination({0.5f, 0.0f, -2.0f});
    for (int i = 0; i < 100; ++i) step();
    EXPECT_NEAR(glm::distance(at(), glm::vec3(0.5f, 0.0f, -2.0f)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
