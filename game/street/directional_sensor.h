// One side of a vehicle's proximity sensor: a trigger volume that reads "blocked" while any
// collider is inside it. It is deliberately simple: entering and staying mark it blocked, and
// leaving marks it free at once even if another collider is still inside (the next physics
// step's stay event of that one blocks it again). The four sides are separate types so a
// template names which side each volume is, and `sensor` finds them by type.
#pragma once

#include "engine/core/component.h"

namespace game {

class DirectionalSensor : public engine::Component {
public:
    bool Free = true;
    bool isFree() const { return Free; }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;  // logs "OnTriggerExit"
};

class sensorDepan final : public DirectionalSensor {};     // front
class sensorBelakang final : public DirectionalSensor {};  // back
class sensorKanan final : public DirectionalSensor {};     // right
class sensorKiri final : public DirectionalSensor {};      // left

}  // namespace game
