// A walled yard for the navigation tests: a floor, a wall across the straight way from the
// agent's start (z = -6) to its goal (z = +6), a grid over the yard and one agent.
#pragma once

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_grid.h"
#include "tests/support/physics_scene.h"

namespace engine::test {

struct NavScene : PhysicsScene {
    static constexpr float kWallHalfWidth = 4.0f;  // the wall spans x in [-4, 4] at z = 0

    NavScene() {
        addFloor(0.0f);
        addStaticBox({0.0f, 1.0f, 0.0f}, {2.0f * kWallHalfWidth, 2.0f, 0.5f}, "wall");
        grid = &world.createObject("grid").addComponent<NavGrid>();
        grid->minCorner = {-10.0f, -10.0f};
        grid->size = {20.0f, 20.0f};
        grid->cellSize = 0.5f;
        grid->agentRadius = 0.35f;
        GameObject& walker = world.createObject("agent");
        walker.transform().setPosition(start);
        agent = &walker.addComponent<NavAgent>();
        agent->speed = 3.0f;
    }
    glm::vec3 at() const { return agent->transform().position(); }
    // Whether a body of the agents' radius at `p` would overlap the wall.
    static bool inWall(const glm::vec3& p, float radius) {
        return p.x > -kWallHalfWidth - radius && p.x < kWallHalfWidth + radius && p.z > -0.25f - radius &&
               p.z < 0.25f + radius;
    }

    const glm::vec3 start{0.5f, 0.0f, -6.0f};
    const glm::vec3 goal{0.5f, 0.0f, 6.0f};
    NavGrid* grid = nullptr;
    NavAgent* agent = nullptr;
};

}  // namespace engine::test
