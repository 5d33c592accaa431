// A simple steering aid for a bot motorcycle: it heads for a goal object (one of the scene's
// objects tagged "Finish", drawn at random when none is set) in full-lock steps, rides straight
// within 15 of it, and lets its proximity sensor override: "kanan" swerves right, "kiri" and
// "stop" swerve left. It only writes the motorcycle's `steerAmount` (held inside the steering
// limit), from the first frame on, whether or not the race has started.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class BikeControl;
class sensor;

class CarDriverAI : public engine::Component {
public:
    static constexpr float kNearTarget = 15.0f;  // within this: ride straight
    static constexpr float kDeadAngle = 4.0f;    // degrees either side that count as ahead
    static constexpr float kSwerve = 9.0f;       // the sensor's swerve, before the steering clamp

    engine::ObjectHandle targetPositionTranform;
    engine::Handle<sensor> Sensor;
    engine::Handle<BikeControl> carDriver;
    glm::vec3 targetPosition{0.0f};

    // Finds the controller and sensor of the same object and, with no goal set, draws one of
    // the "Finish" objects (logging "indexFinish <n>"); what is missing stays empty.
    void onCreate() override;
    void onUpdate() override;

    void SetTargetPosition(const glm::vec3& target) { targetPosition = target; }
    // The steering value before the clamp: 1, -1 or 0 by the angle to the goal, overridden by
    // the sensor's decision. Public so the rule can be tested as a table.
    static float steeringFor(float distance, float signedAngle, std::string_view arah);
};

}  // namespace game
