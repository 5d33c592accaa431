// A road obstacle that drives straight ahead: after a second's wait it holds its rigid body at
// 20 along its heading until it touches something. The road surfaces ("plane", "road_0001",
// "road_0002") are driven over; the "endgangguan" marker at the end of the obstacle road
// removes it; anything else stops it for good and leaves it to the physics.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class RigidBody;
}

namespace game {

class carMove : public engine::Component {
public:
    static constexpr float kSpeed = 20.0f;
    static constexpr float kStartDelay = 1.0f;  // seconds before it moves
    // Ours: the drag (1/s) a stopped obstacle gets. It slides on frictionless skids, so without
    // it a knock would send it on across the road, from kerb to railing, for ever.
    static constexpr float kStoppedDrag = 3.0f;

    engine::Handle<engine::RigidBody> m_Body;
    float m_Speed = 0.0f;  // set to kSpeed before the first frame
    bool start = false;

    void onStart() override;
    void onUpdate() override;
    void onContactEnter(const engine::Contact& contact) override;
    // Ours: an "endgangguan" trigger (an end marker an obstacle passes through) removes it as
    // a solid one does; other triggers are nothing to an obstacle.
    void onTriggerEnter(engine::Collider& other) override;

    // True for the names of the road surfaces an obstacle drives over.
    static bool isRoadSurface(std::string_view name);

private:
    engine::Routine WaitThenStart();
};

}  // namespace game
