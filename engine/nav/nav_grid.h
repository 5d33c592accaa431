// The walkable ground of a scene for navigation agents: a square-cell grid over a rectangle of
// the ground plane, each cell walkable or blocked, and paths over it.
//
// Model: a cell is blocked when a sphere of the agents' radius, `probeHeight` above the ground
// at the cell's centre, overlaps a static solid collider (one with no rigid body; triggers do
// not count), so a path through free cells keeps an agent's body off every obstacle. The grid
// is baked once, the first time it is asked for a path after the physics world has stepped
// since the grid was made (a scene's colliders are in the simulation only from their first
// step, and a scene loaded into a running world is built between steps); `rebake()` redoes it after the
// level changes. A path is an A* search over the eight neighbours (a diagonal only where both
// cells beside it are free, so no corner is cut), pulled straight: a point is kept only where
// the straight line past it would cross a blocked cell. A goal in a blocked cell (or off the
// grid) is replaced by the reached free cell nearest to it (of equally near ones, the one
// with the shorter way). All buffers are
// sized when the grid is baked, so a search allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class NavGrid : public Component {
public:
    glm::vec2 minCorner{-25.0f, -25.0f};  // x, z of the grid's low corner
    glm::vec2 size{50.0f, 50.0f};         // metres along x and z
    float cellSize = 0.5f;
    float groundHeight = 0.0f;            // y of the walking plane
    float agentRadius = 0.35f;
    float probeHeight = 0.7f;             // centre of the blocking probe above the ground

    // Fills `path` with the corners from `from` to `to` (the last is the goal or its stand-in);
    // false, with an empty path, when the grid is not baked yet or no free cell is reachable.
    bool findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& path);
    // Whether the grid could be baked (the physics world has stepped).
    bool ensureBaked();
    void rebake() { baked_ = false; }
    void onCreate() override;
    bool walkable(const glm::vec3& point) const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The most corners a path can have: give `findPath` a vector reserved to it.
    std::size_t maxPathLength() const { return static_cast<std::size_t>(columns_ * rows_) + 1; }

private:
    int cellAt(const glm::vec3& point) const;  // clamped onto the grid
    glm::vec3 cellCentre(int cell) const;
    bool blocked(int cell) const { return blocked_[static_cast<std::size_t>(cell)] != 0; }
    bool clearLine(const glm::vec3& from, const glm::vec3& to) const;
    // The goal cell, or the reached cell nearest to `goalPoint` (the cheaper of equally near
    // ones); -1 when none.
    int search(int start, int goal, const glm::vec3& goalPoint);
    void bake();

    bool baked_ = false;
    std::int64_t createdAtStep_ = 0;  // the level's colliders are in from the next step on
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> blocked_;
    // Search scratch, one entry a cell.
    std::vector<float> cost_;
    std::vector<int> cameFrom_;
    std::vector<std::uint32_t> visitedIn_;  // the search number that last touched the cell
    std::vector<std::uint8_t> closed_;
    std::uint32_t searchNumber_ = 0;
    struct Open {
        float estimate;
        int cell;
    };
    std::vector<Open> open_;
    std::vector<int> cells_;  // the found cells, goal to start
};

}  // namespace engine
