// One side of the proximity sensor. See directional_sensor.h.
#include "game/street/directional_sensor.h"

#include "engine/core/log.h"

namespace game {

void DirectionalSensor::onTriggerEnter(engine::Collider&) { Free = false; }

void DirectionalSensor::onTriggerStay(engine::Collider&) { Free = false; }

void DirectionalSensor::onTriggerExit(engine::Collider&) {
    engine::logDebug("OnTriggerExit");
    Free = true;
}

}  // namespace game
