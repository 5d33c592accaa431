// A navigation agent: walks its object over a NavGrid to a destination, at `speed`, turning to
// face where it goes, and stops `stoppingDistance` short of the destination (measured along
// the path).
//
// Model: the agent keeps the corners of its path and walks straight from one to the next on
// the plane of its own height (y is never changed). It plans again when the destination moves
// by more than a cell, and every `replanSeconds` while walking, so a moving target is chased.
// The grid is the agent's `grid`, or the first NavGrid in the world when that is empty; with
// no grid (or before it is baked) the agent walks straight at the destination. The path
// buffer is sized once, so walking allocates nothing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class NavGrid;

class NavAgent : public Component {
public:
    float speed = 3.5f;             // metres per second
    float angularSpeed = 360.0f;    // degrees per second of turning toward the way
    float stoppingDistance = 0.0f;  // metres short of the destination
    float replanSeconds = 0.5f;
    bool updateRotation = true;
    bool isStopped = false;         // holds still, keeping the destination
    Handle<NavGrid> grid;

    void setDestination(const glm::vec3& point);
    void resetPath();
    bool hasDestination() const { return hasDestination_; }
    glm::vec3 destination() const { return destination_; }
    // Along the path still to walk; 0 with no destination.
    float remainingDistance() const;
    glm::vec3 velocity() const { return velocity_; }
    const std::vector<glm::vec3>& path() const { return path_; }

    void onStart() override;
    void onUpdate() override;

private:
    NavGrid* activeGrid();
    void plan();

    std::vector<glm::vec3> path_;
    std::size_t nextCorner_ = 0;
    glm::vec3 destination_{0.0f};
    glm::vec3 plannedFor_{0.0f};
    bool hasDestination_ = false;
    bool planned_ = false;
    float sincePlan_ = 0.0f;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
