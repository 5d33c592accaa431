// The navigation agent's walk. See nav_agent.h.
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_grid.h"

namespace engine {

namespace {
// Moves an object towards a destination in two stages: a plan turns the current position and the
// destination into a list of corners, and each update spends a travel budget along that list.
// setDestination only records the target, and onUpdate decides when to plan. path_ and nextCorner_
// are shared by planning, measuring and walking, so plan resets nextCorner_ whenever it refills
// path_.
constexpr std::size_t kPathCapacity = 4096;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void NavAgent::onStart() {
    if (path_.capacity() < kPathCapacity) path_.reserve(kPathCapacity);
}

NavGrid* NavAgent::activeGrid() {
    if (grid) return grid.get();
    return world().findComponent<NavGrid>();
}

void NavAgent::setDestination(const glm::vec3& point) {
    const float cell = grid ? grid->cellSize : 0.5f;
    // Compares with plannedFor_, not the last destination_, so small moves add up: with a 0.5
    // cell, two moves of 0.3 in one direction reach 0.6 and force a new plan.
    if (!hasDestination_ || glm::length(flat(point - plannedFor_)) > cell) planned_ = false;
    destination_ = point;
    hasDestination_ = true;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    planned_ = false;
    path_.clear();
    nextCorner_ = 0;
    velocity_ = glm::vec3(0.0f);
}

void NavAgent::plan() {
    const glm::vec3 at = transform().position();
    NavGrid* navigation = activeGrid();
    // Baking comes first because maxPathLength depends on the column and row counts that the bake
    // sets.
    if (navigation != nullptr) navigation->ensureBaked();
    const std::size_t capacity = navigation != nullptr ? std::max(kPathCapacity, navigation->maxPathLength()) : kPathCapacity;
    if (path_.capacity() < capacity) path_.reserve(capacity);
    if (navigation == nullptr || !navigation->findPath(at, destination_, path_)) {
        path_.clear();
        path_.push_back({destination_.x, at.y, destination_.z});  // straight at it
        planned_ = navigation == nullptr;  // a grid not baked yet: ask again next frame
    } else {
        planned_ = true;
    }
    nextCorner_ = 0;
    plannedFor_ = destination_;
    sincePlan_ = 0.0f;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_ || path_.empty()) return 0.0f;
    float left = 0.0f;
    glm::vec3 from = flat(transform().position());
    for (std::size_t i = nextCorner_; i < path_.size(); ++i) {
        left += glm::length(flat(path_[i]) - from);
        from = flat(path_[i]);
    }
    return left;
}

void NavAgent::onUpdate() {
    velocity_ = glm::vec3(0.0f);
    if (!hasDestination_) return;
    const float dt = world().time().deltaTime;
    sincePlan_ += dt;
    // Planning runs before the isStopped test, so a held agent still keeps its path current.
    if (!planned_ || sincePlan_ >= replanSeconds) plan();
    // The dt test also protects the division that gives velocity_.
    if (isStopped || dt <= 0.0f) return;
    float remaining = remainingDistance();
    float budget = std::min(speed * dt, std::max(remaining - stoppingDistance, 0.0f));
    glm::vec3 at = transform().position();
    const glm::vec3 start = at;
    while (budget > 1e-6f && nextCorner_ < path_.size()) {
        const glm::vec3 corner(path_[nextCorner_].x, at.y, path_[nextCorner_].z);
        const float toCorner = glm::length(corner - at);
        // A corner at zero distance takes this branch, so the division below never sees zero.
        if (toCorner <= budget) {
            at = corner;
            budget -= toCorner;
            ++nextCorner_;
        } else {
            at += (corner - at) / toCorner * budget;
            budget = 0.0f;
        }
    }
    transform().setPosition(at);
    velocity_ = (at - start) / dt;
    if (updateRotation && glm::length(flat(velocity_)) > 1e-4f) {
        const glm::vec3 way = glm::normalize(flat(velocity_));
        const float wanted = glm::degrees(std::atan2(way.x, way.z));
        const float current = transform().eulerAngles().y;
        // Wraps the difference into -180 to 180 so the turn takes the shorter way: wanted 170 and
        // current -170 give 880, then 160, then -20.
        float turn = std::fmod(wanted - current + 540.0f, 360.0f) - 180.0f;
        const float most = angularSpeed * dt;
        turn = std::clamp(turn, -most, most);
        transform().setRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

}  // namespace engine
