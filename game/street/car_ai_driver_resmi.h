// The official drag race's bot steering: holds the bot's motorcycle on its lane point. It
// steers every frame from the first one, in small steps of 0.3 toward the point, and rides
// straight once within 15 of it. The spawner tells it its lane through `SetPosition`.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/match/lane_keeper.h"

namespace game {

class BikeControl;
class sensor;

class CarAIDriverResmi : public LaneKeeper {
public:
    static constexpr float kNearLanePoint = 15.0f;  // closer than this: ride straight
    static constexpr float kCorrection = 0.3f;      // the steering target either way
    static constexpr float kDeadAngle = 0.5f;       // degrees right of the point that still count as left

    int styleSteer = 0;  // drawn on creation, forced back to 0 by every step: no effect
    engine::ObjectHandle targetPositionTranform;
    static constexpr int jumlahPoint = 1;
    engine::ObjectHandle pointTargets;  // the lane point's object
    int indexPointTarget = 0;
    int last_point_target = 0;
    engine::Handle<sensor> Sensor;      // looked up, not consulted
    engine::Handle<BikeControl> carDriver;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 NexttargetPosition{0.0f};
    float angleToDirDebug = 0.0f;
    float sterrAmountDebug = 0.0f;
    int position = 0;  // the lane the spawner asked for

    void onCreate() override;
    void onUpdate() override;

    // Logs "SetPosition <lane>", finds "point<lane>" and makes its position the target (a
    // missing point is logged and leaves the target where it was).
    void SetPosition(int lane) override;
    void SetTargetPosition(const glm::vec3& target);
};

}  // namespace game
