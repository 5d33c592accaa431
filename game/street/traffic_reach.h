// Traffic out of every rider's reach. A traffic car farther than `kLeaveDistance` from every
// rider leaves collision detection: it is in no contact and no ray, and glides on by the
// velocity its driver sets (the physics layer carries it outside Bullet's broadphase, which
// on the street's long road is most of what a car used to cost a tick). Nearer than
// `kJoinDistance` to any rider it detects again, from wherever it has got to, before anything
// can touch it or see it: a rider's lane rays look 102 m ahead, and a rider and a car closing
// at 70 m/s are still about 0.7 s from those rays when it joins. Away from riders a car meets
// nothing it would have met but the kerb in a U-turn at the road's ends, so near them it
// drives where it would have.
//
// One in the street scene. It takes the scene's traffic cars (the `CarDriver`s) when it
// starts, and the riders (the `RaceBike`s) until the race is on, looking again whenever the
// world's number of objects has changed; after that its step walks two short lists and
// allocates nothing. The obstacles are left alone: their end marker is a
// trigger, which a car that detects nothing would pass. With no rider every car detects.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class RigidBody;
}

namespace game {

class RaceBike;

class TrafficReach final : public engine::Component {
public:
    static constexpr float kJoinDistance = 150.0f;   // metres, flat, to the nearest rider
    static constexpr float kLeaveDistance = 170.0f;  // farther than this from every rider

    void onStart() override;
    void onFixedUpdate() override;

    // The cars taken in and how many of them detect collisions now (for tests).
    std::size_t carCount() const { return cars_.size(); }
    std::size_t detectingCount() const;

private:
    void takeRiders();
    // The flat distance squared from `place` to the nearest rider (`noRider` with none).
    float nearestRiderSquared(const glm::vec3& place) const;

    std::vector<engine::Handle<engine::RigidBody>> cars_;
    std::vector<engine::Handle<RaceBike>> riders_;
    bool ridersFinal_ = false;  // the race is on: the riders are all there
    std::uint64_t objectsWhenTaken_ = 0;  // the world's objects made when the riders were taken
};

}  // namespace game
