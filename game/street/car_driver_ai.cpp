// The simple steering aid. See car_driver_ai.h.
#include "game/street/car_driver_ai.h"

#include <exception>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/race/bike_control.h"
#include "game/street/car_driver_ai_road_race.h"
#include "game/street/sensor.h"
#include "game/street/steer_limit.h"

namespace game {

// Steers a motorcycle toward a goal object chosen once, on creation. Each frame onUpdate measures
// the distance and signed angle to the goal and asks the sensor for its word; steeringFor turns
// the three into one value, which is clamped before it reaches the BikeControl. Without a bike or
// a goal, steerAmount keeps its last value.
float CarDriverAI::steeringFor(float distance, float signedAngle, std::string_view arah) {
    float steering = 0.0f;
    if (distance > kNearTarget) {
        if (signedAngle > kDeadAngle) steering = 1.0f;
        else if (signedAngle < -kDeadAngle) steering = -1.0f;
    }
    // Tested last so that the sensor beats the angle, even close to the goal: at 40 away and 10
    // degrees, kArahLurus leaves 1, kArahKanan gives 9 and another word -9.
    if (arah == kArahKanan) steering = kSwerve;
    else if (arah != kArahLurus) steering = -kSwerve;  // "kiri" and "stop" alike
    return steering;
}

void CarDriverAI::onCreate() {
    carDriver = getComponent<BikeControl>();
    if (Sensor.empty()) Sensor = getComponent<sensor>();
    if (!targetPositionTranform.empty()) return;
    try {
        const std::vector<engine::ObjectHandle> goals = world().findAllWithTag("Finish");
        if (goals.empty()) return;
        // The upper bound is excluded, so three goals give 0 to 2.
        const int index = world().random().intExclusive(0, static_cast<int>(goals.size()));
        engine::logInfo("indexFinish ", index);
        targetPositionTranform = goals[static_cast<std::size_t>(index)];
    } catch (const std::exception&) {
        // A scene without goals leaves the aid without a target.
    }
}

void CarDriverAI::onUpdate() {
    BikeControl* bike = carDriver.get();
    const engine::GameObject* goal = targetPositionTranform.get();
    if (bike == nullptr || goal == nullptr) return;
    // Read again each frame, so a moving goal is followed and a position set through
    // SetTargetPosition is replaced.
    targetPosition = goal->transform().position();
    const engine::Transform& at = transform();
    const glm::vec3 toTarget = targetPosition - at.position();
    const float angle = CarDriverAIRoadRace::signedAngleAboutUp(at.forward(), toTarget);
    sensor* proximity = Sensor.get();
    const std::string_view arah = proximity != nullptr ? std::string_view(proximity->Arah()) : kArahLurus;
    // The swerve of 9 asks for far more than full lock; the controller's range is the most it gets.
    bike->steerAmount = clampSteerAmount(steeringFor(glm::length(toTarget), angle, arah));
}

}  // namespace game
