// Which colliders touch, and the events that follow. After every Bullet tick the tracker reads
// the dispatcher's contact manifolds into samples; at the end of the fixed step it keeps, for
// each pair of colliders, the points of the last tick it touched in, diffs the pairs with
// the previous step's and delivers exit, enter and stay (contacts before triggers) to the
// components of both sides; pairs where no side has a component with a contact or trigger hook
// are skipped from the start. Internal to the physics layer; owned by the physics world.
//
// Everything lives in vectors that are cleared, never shrunk, so a step in steady state
// allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/physics_types.h"

class btDispatcher;

namespace engine {
class World;
}

namespace engine::physics {

struct ColliderRecord;

class ContactTracker {
public:
    // Points this far apart (m) still count as touching for contacts (triggers need overlap):
    // a box at rest hovers about the surface within the solver's slop.
    static constexpr float kContactSlop = 0.005f;

    void beginStep() {
        samples_.clear();
        ++step_;
    }
    // Reads the tick's manifolds. Only pairs where a side has a contact or trigger hook are
    // kept, unless `everyPair` (the debug lines show every contact).
    void sample(btDispatcher& dispatcher, int tick, bool everyPair);
    // Diffs with the previous step and delivers the events; adds contact normals to `debug`
    // when it is given.
    void finishStep(World& world, std::vector<DebugLine>* debug);
    // A collider leaves the simulation for good: its pairs end without events.
    void forget(const ColliderRecord& collider);

private:
    struct RawPoint {
        glm::vec3 onA{0.0f};
        glm::vec3 onB{0.0f};
        glm::vec3 normalOnB{0.0f};  // from B towards A
        float distance = 0.0f;
        float impulse = 0.0f;
    };
    // The points one pair had in one tick. A is the collider with the smaller serial.
    struct Sample {
        std::uint64_t serialA = 0;
        std::uint64_t serialB = 0;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        int tick = 0;
        bool trigger = false;
        int pointCount = 0;
        std::array<RawPoint, Contact::kMaxPoints> points{};
        glm::vec3 velocityBMinusA{0.0f};  // at the first point, as the tick began (before solving)
    };
    struct Pair {
        std::uint64_t serialA = 0;
        std::uint64_t serialB = 0;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
        int sample = -1;  // into samples_, for pairs of this step
    };
    enum class Phase { Exit, Enter, Stay };

    void collectPairs();
    void diff();
    void deliver(World& world, const Pair& pair, Phase phase);
    Contact makeContact(const Pair& pair, bool forA) const;

    std::uint64_t step_ = 0;  // numbers the steps, for what is worked out once a step
    std::vector<Sample> samples_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<int> exited_;   // into previous_
    std::vector<int> entered_;  // into current_
    std::vector<int> stayed_;   // into current_
};

}  // namespace engine::physics
