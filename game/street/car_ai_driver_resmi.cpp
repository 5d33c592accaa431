// The official race's lane keeper. See car_ai_driver_resmi.h.
#include "game/street/car_ai_driver_resmi.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/race/bike_control.h"
#include "game/street/sensor.h"
#include "game/street/car_driver_ai_road_race.h"

namespace game {

// Steers a bot toward one stored point: SetPosition finds the lane's object by name and stores its
// position, and onUpdate turns the angle to that position into a steerAmount on the BikeControl
// found here. Until a target is set, the bike heads for the world origin, the field's default.
void CarAIDriverResmi::onCreate() {
    carDriver = getComponent<BikeControl>();
    if (Sensor.empty()) Sensor = getComponent<sensor>();  // none is fine: it is not consulted
    styleSteer = world().random().intInclusive(0, 1);
}

void CarAIDriverResmi::onUpdate() {
    styleSteer = 0;
    BikeControl* bike = carDriver.get();
    if (bike == nullptr) return;
    const glm::vec3 at = transform().position();
    if (glm::distance(at, targetPosition) <= kNearLanePoint) {
        sterrAmountDebug = 0.0f;
    } else {
        angleToDirDebug = CarDriverAIRoadRace::signedAngleAboutUp(transform().forward(), targetPosition - at);
        // Outside the near distance there is no straight-ahead case: 2 degrees gives 0.3, while
        // 0.2, 0 and -2 degrees each give -0.3.
        sterrAmountDebug = angleToDirDebug > kDeadAngle ? kCorrection : -kCorrection;
    }
    bike->steerAmount = sterrAmountDebug;
}

void CarAIDriverResmi::SetPosition(int lane) {
    position = lane;
    engine::logInfo("SetPosition ", lane);
    const std::string name = "point" + std::to_string(lane);
    const engine::ObjectHandle found = world().find(name);
    if (found.empty()) {
        engine::logInfo("SetPosition: no ", name);
        return;
    }
    pointTargets = found;
    // The position is copied, so a point that moves later is not followed until the next call.
    SetTargetPosition(found->transform().position());
}

void CarAIDriverResmi::SetTargetPosition(const glm::vec3& target) {
    engine::logInfo("SetTargetPosition ", target.x, " ", target.y, " ", target.z);
    targetPosition = target;
}

}  // namespace game
