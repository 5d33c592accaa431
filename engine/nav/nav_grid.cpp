// The navigation grid's bake and A* search. See nav_grid.h.
#include "engine/nav/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Turns static colliders into a grid of blocked cells and answers path requests on it. findPath
// bakes if needed, maps both points to cells, runs search, walks the cameFrom_ links back into
// cells_, and then straightens that chain into corners. The scratch arrays are sized by bake and
// reused between searches, with searchNumber_ telling current entries from stale ones. Cells are
// numbered row by row, with columns along x and rows along z.
constexpr float kDiagonal = 1.41421356f;
constexpr float kUnreached = std::numeric_limits<float>::max();

// The heap keeps the lowest estimate on top; ties go to the lower cell, so runs repeat.
bool laterInOpen(const auto& a, const auto& b) {
    return a.estimate > b.estimate || (a.estimate == b.estimate && a.cell > b.cell);
}

}  // namespace

void NavGrid::onCreate() { createdAtStep_ = world().time().fixedStepCount; }

bool NavGrid::ensureBaked() {
    if (baked_) return true;
    // The step count must have passed the recorded one: a grid created at step 100 bakes at step
    // 101 at the earliest.
    if (PhysicsWorld::of(world()) == nullptr || world().time().fixedStepCount <= createdAtStep_) return false;
    bake();
    return true;
}

void NavGrid::bake() {
    // Rounds up so that a partial cell still covers the edge: 10.2 metres at 0.5 gives 21 columns.
    // The minimum of one keeps the clamp range in cellAt valid.
    columns_ = std::max(1, static_cast<int>(std::ceil(size.x / cellSize)));
    rows_ = std::max(1, static_cast<int>(std::ceil(size.y / cellSize)));
    const std::size_t cells = static_cast<std::size_t>(columns_ * rows_);
    blocked_.assign(cells, 0);
    cost_.assign(cells, kUnreached);
    cameFrom_.assign(cells, -1);
    visitedIn_.assign(cells, 0);
    closed_.assign(cells, 0);
    open_.clear();
    // Each cell is expanded once and pushes at most eight neighbours, so this bounds the heap.
    open_.reserve(cells * 8);
    cells_.clear();
    cells_.reserve(cells);
    const PhysicsWorld& physics = *PhysicsWorld::of(world());
    std::vector<Handle<Collider>> touching;
    touching.reserve(16);
    for (int cell = 0; cell < columns_ * rows_; ++cell) {
        glm::vec3 probe = cellCentre(cell);
        probe.y = groundHeight + probeHeight;
        physics.overlapSphere(probe, agentRadius, touching);
        for (const Handle<Collider>& collider : touching) {
            if (collider && collider->attachedRigidBody() == nullptr) blocked_[static_cast<std::size_t>(cell)] = 1;
        }
    }
    baked_ = true;
}

int NavGrid::cellAt(const glm::vec3& point) const {
    // Points off the grid land in the nearest border cell. With the default size, x 0.3 gives
    // column 50, and x 40 gives 130, clamped to 99.
    const int column = std::clamp(static_cast<int>(std::floor((point.x - minCorner.x) / cellSize)), 0, columns_ - 1);
    const int row = std::clamp(static_cast<int>(std::floor((point.z - minCorner.y) / cellSize)), 0, rows_ - 1);
    return row * columns_ + column;
}

glm::vec3 NavGrid::cellCentre(int cell) const {
    const int column = cell % columns_;
    const int row = cell / columns_;
    return {minCorner.x + (static_cast<float>(column) + 0.5f) * cellSize, groundHeight,
            minCorner.y + (static_cast<float>(row) + 0.5f) * cellSize};
}

bool NavGrid::walkable(const glm::vec3& point) const {
    if (!baked_) return false;
    const bool inside = point.x >= minCorner.x && point.z >= minCorner.y && point.x < minCorner.x + size.x &&
                        point.z < minCorner.y + size.y;
    return inside && !blocked(cellAt(point));
}

bool NavGrid::clearLine(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec2 a(from.x, from.z);
    const glm::vec2 b(to.x, to.z);
    const float length = glm::length(b - a);
    // Samples a quarter cell apart cannot step over a cell.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (cellSize * 0.25f))));
    // Both ends are sampled: 2 metres at a 0.5 cell makes 16 intervals and 17 points. A zero
    // length still gets one interval, which avoids dividing by zero.
    for (int i = 0; i <= samples; ++i) {
        const glm::vec2 at = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(samples));
        if (blocked(cellAt({at.x, 0.0f, at.y}))) return false;
    }
    return true;
}

int NavGrid::search(int start, int goal, const glm::vec3& goalPoint) {
    ++searchNumber_;
    open_.clear();
    // Resets a cell on its first contact in this search, so the arrays need no full clear. A
    // cell's cost_, cameFrom_ and closed_ entries mean something only after it has been touched.
    const auto touch = [&](int cell) {
        const std::size_t c = static_cast<std::size_t>(cell);
        if (visitedIn_[c] != searchNumber_) {
            visitedIn_[c] = searchNumber_;
            cost_[c] = kUnreached;
            cameFrom_[c] = -1;
            closed_[c] = 0;
        }
        return c;
    };
    const glm::vec3 goalCentre = cellCentre(goal);
    // Straight-line distance in cells never exceeds the eight-way walking cost, so the goal's cost
    // is final when it is popped.
    const auto heuristic = [&](int cell) { return glm::distance(cellCentre(cell), goalCentre) / cellSize; };
    // The start is not tested for being blocked, so an agent standing in a blocked cell can still
    // walk out of it.
    cost_[touch(start)] = 0.0f;
    open_.push_back({heuristic(start), start});
    const auto toGoal = [&](int cell) {
        const glm::vec3 centre = cellCentre(cell);
        return glm::length(glm::vec2(centre.x - goalPoint.x, centre.z - goalPoint.z));
    };
    int nearest = start;
    float nearestDistance = toGoal(start);
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), laterInOpen<Open, Open>);
        const int cell = open_.back().cell;
        open_.pop_back();
        const std::size_t c = touch(cell);
        // A cheaper route pushes the cell again instead of updating its old entry; the leftovers
        // are dropped here.
        if (closed_[c] != 0) continue;
        closed_[c] = 1;
        if (cell == goal) return goal;
        const float left = toGoal(cell);
        const bool tie = std::fabs(left - nearestDistance) < 1e-4f;
        if ((left < nearestDistance && !tie) || (tie && cost_[c] < cost_[static_cast<std::size_t>(nearest)])) {
            nearestDistance = std::min(left, nearestDistance);
            nearest = cell;
        }
        const int column = cell % columns_;
        const int row = cell / columns_;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int x = column + dx;
                const int z = row + dz;
                if (x < 0 || z < 0 || x >= columns_ || z >= rows_) continue;
                const int next = z * columns_ + x;
                if (blocked(next)) continue;
                if (dx != 0 && dz != 0 && (blocked(row * columns_ + x) || blocked(z * columns_ + column))) continue;
                const std::size_t n = touch(next);
                const float step = (dx != 0 && dz != 0) ? kDiagonal : 1.0f;
                if (closed_[n] != 0 || cost_[c] + step >= cost_[n]) continue;
                cost_[n] = cost_[c] + step;
                cameFrom_[n] = cell;
                open_.push_back({cost_[n] + heuristic(next), next});
                std::push_heap(open_.begin(), open_.end(), laterInOpen<Open, Open>);
            }
        }
    }
    return nearest;
}

bool NavGrid::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& path) {
    path.clear();
    if (!ensureBaked()) return false;
    const int start = cellAt(from);
    const int goal = cellAt(to);
    const int reached = search(start, goal, to);
    if (reached < 0) return false;
    cells_.clear();
    for (int cell = reached; cell != -1; cell = cameFrom_[static_cast<std::size_t>(cell)]) cells_.push_back(cell);
    // cells_ runs goal to start; keep a corner only where the straight line past it is blocked.
    const glm::vec3 end = (reached == goal && walkable(to)) ? glm::vec3(to.x, from.y, to.z)
                                                            : cellCentre(reached) + glm::vec3(0.0f, from.y - groundHeight, 0.0f);
    glm::vec3 corner = from;
    std::size_t index = cells_.size() - 1;  // the start cell
    // Greedy straightening: from each corner, tries cells ever nearer the goal and stops at the
    // first blocked line. With ten cells, index starts at 9; if the lines to 8 down to 4 are clear
    // and the one to 3 is not, cell 4 becomes the corner.
    while (index > 0) {
        // The adjacent cell is accepted even if its line fails, so each pass makes progress.
        std::size_t farthest = index - 1;
        for (std::size_t next = index - 1;; --next) {
            const glm::vec3 point = next == 0 ? end : cellCentre(cells_[next]);
            if (!clearLine(corner, point)) break;
            farthest = next;
            if (next == 0) break;
        }
        corner = farthest == 0 ? end : cellCentre(cells_[farthest]) + glm::vec3(0.0f, from.y - groundHeight, 0.0f);
        path.push_back(corner);
        index = farthest;
    }
    // The start and the reached cell are the same, so the path is just the end point.
    if (path.empty()) path.push_back(end);
    return true;
}

}  // namespace engine
