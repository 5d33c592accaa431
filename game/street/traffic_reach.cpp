// Traffic out of every rider's reach. See traffic_reach.h.
#include "game/street/traffic_reach.h"

#include <limits>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/race/race_bike.h"
#include "game/street/car_driver.h"

namespace game {

namespace {
constexpr float kNoRider = std::numeric_limits<float>::max();

float flatSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 d(a.x - b.x, a.z - b.z);
    return glm::dot(d, d);
}
}  // namespace

void TrafficReach::onStart() {
    for (CarDriver* car : world().findComponents<CarDriver>()) {
        if (auto* body = car->getComponent<engine::RigidBody>()) cars_.emplace_back(*body);
    }
}

void TrafficReach::takeRiders() {
    // A rider comes with a new object (the spawner's templates), so while no object is made
    // the riders are the ones taken; only the race's start is to be watched.
    // A scan of every object each step until the lights were through cost more than all the
    // cars' distances together.
    const std::uint64_t objects = world().objectsMade();
    if (objects != objectsWhenTaken_) {
        objectsWhenTaken_ = objects;
        riders_.clear();
        for (RaceBike* rider : world().findComponents<RaceBike>()) riders_.emplace_back(*rider);
    }
    bool racing = false;
    for (const auto& handle : riders_) {
        if (const RaceBike* rider = handle.get()) racing = racing || rider->gameOn;
    }
    ridersFinal_ = racing;
}

float TrafficReach::nearestRiderSquared(const glm::vec3& place) const {
    float nearest = kNoRider;
    for (const auto& handle : riders_) {
        if (const RaceBike* rider = handle.get()) nearest = std::min(nearest, flatSquared(rider->transform().position(), place));
    }
    return nearest;
}

void TrafficReach::onFixedUpdate() {
    if (!ridersFinal_) takeRiders();
    const bool anyRider = !riders_.empty();
    for (const auto& handle : cars_) {
        engine::RigidBody* car = handle.get();
        if (car == nullptr) continue;
        const float nearest = anyRider ? nearestRiderSquared(car->transform().position()) : 0.0f;
        if (car->detectCollisions()) {
            if (nearest > kLeaveDistance * kLeaveDistance) car->setDetectCollisions(false);
        } else if (nearest < kJoinDistance * kJoinDistance) {
            car->setDetectCollisions(true);
        }
    }
}

std::size_t TrafficReach::detectingCount() const {
    std::size_t count = 0;
    for (const auto& handle : cars_) {
        if (const engine::RigidBody* car = handle.get(); car != nullptr && car->detectCollisions()) ++count;
    }
    return count;
}

}  // namespace game
