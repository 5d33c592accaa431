// The traffic car's route driver. See car_waypoint_driver.h.
#include "game/street/car_waypoint_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/street/car_driver.h"
#include "game/street/car_driver_ai_road_race.h"

namespace game {

namespace {
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void CarWaypointDriver::onCreate() { car = getComponent<CarDriver>(); }

void CarWaypointDriver::onStart() {
    // The limits are passed on here, not on creation, so values set after the component was
    // added (a scene builder outside a build scope) still count.
    if (car.empty()) car = getComponent<CarDriver>();
    if (CarDriver* driven = car.get()) {
        driven->SetSpeedMax(cruiseSpeed);
        driven->SetTurnSpeedMax(turnSpeedMax);
    }
    const glm::vec3 at = transform().position();
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < route.size(); ++i) {
        const float distance = flatDistance(route[i], at);
        if (distance < nearest) nearest = distance, currentPoint = static_cast<int>(i);
    }
}

CarWaypointDriver::Inputs CarWaypointDriver::inputsToward(const glm::vec3& position, const glm::vec3& forward,
                                                          float speed, const glm::vec3& target,
                                                          const glm::vec3& after) const {
    const glm::vec3 toTarget = target - position;
    const float angle = CarDriverAIRoadRace::signedAngleAboutUp(forward, toTarget);
    Inputs inputs;
    inputs.turn = std::abs(angle) < kStraightAngle ? 0.0f : std::clamp(angle / fullTurnAngle, -1.0f, 1.0f);
    // A sharp turn is taken at corner speed, so the turn's radius stays on the road: now, or
    // soon when the route bends sharply at the point ahead.
    const bool sharpNow = std::abs(angle) > slowTurnAngle;
    const bool sharpAhead = flatDistance(target, position) < lookAhead &&
                            std::abs(CarDriverAIRoadRace::signedAngleAboutUp(toTarget, after - target)) > slowTurnAngle;
    const float wanted = sharpNow || sharpAhead ? cornerSpeed : cruiseSpeed;
    inputs.forward = speed > wanted + kSpeedSlack ? kBrakeInput : 1.0f;
    return inputs;
}

void CarWaypointDriver::onUpdate() {
    CarDriver* driven = car.get();
    if (driven == nullptr || route.empty() || finished) return;
    const glm::vec3 at = transform().position();
    if (flatDistance(route[static_cast<std::size_t>(currentPoint)], at) < reachDistance) {
        if (currentPoint + 1 < static_cast<int>(route.size())) {
            ++currentPoint;
        } else if (loop) {
            currentPoint = 0;
        } else {
            finished = true;
            driven->SetInputs(0.0f, 0.0f);
            driven->StopCompletely();
            return;
        }
    }
    const std::size_t next = static_cast<std::size_t>(currentPoint) + 1 < route.size() ? static_cast<std::size_t>(currentPoint) + 1
                             : loop                                               ? 0
                                                                                  : static_cast<std::size_t>(currentPoint);
    const glm::vec3& target = route[static_cast<std::size_t>(currentPoint)];
    const Inputs inputs = inputsToward(at, transform().forward(), driven->GetSpeed(), target,
                                       next == static_cast<std::size_t>(currentPoint) ? target + (target - at) : route[next]);
    if (backingOut(*driven)) {
        // Backing out with the turn the other way swings the nose toward the point.
        driven->SetInputs(driven->GetSpeed() > -kBackOutSpeed ? -1.0f : 0.0f, -inputs.turn);
        return;
    }
    driven->SetInputs(inputs.forward, inputs.turn);
}

bool CarWaypointDriver::backingOut(const CarDriver& driven) {
    const float dt = world().time().deltaTime;
    if (backOutLeft > 0.0f) {
        backOutLeft -= dt;
        return true;
    }
    // The car is asked to drive but the road has it wedged (against a kerb at the end of a
    // route's turn, or another car): it has not moved for a while.
    // Motion is measured by the position (the body's velocity is the one the car imposes), and
    // against where the car was when it last seemed to stop, since a wedged car jitters.
    const glm::vec3 at = transform().position();
    if (driven.GetSpeed() > kStuckCommand && flatDistance(at, stuckAt) < kStuckRadius) {
        stuckFor += dt;
    } else {
        stuckFor = 0.0f;
        stuckAt = at;
    }
    if (stuckFor < kStuckAfter) return false;
    stuckFor = 0.0f;
    backOutLeft = kBackOutTime;
    return true;
}

}  // namespace game
