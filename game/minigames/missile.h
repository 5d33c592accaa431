// A keyboard-steered test object: while Up is held it flies forward at `m_Speed`, while Down
// is held backward; Right and Left turn it about the world's vertical axis at 10 degrees a
// second. It is not placed in any race.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"

namespace game {

class Missile : public engine::Component {
public:
    static constexpr float kSpeed = 10.0f;      // m/s
    static constexpr float kTurnRate = 10.0f;   // degrees a second

    engine::Handle<engine::RigidBody> m_Body;
    float m_Speed = 0.0f;  // set before the first frame

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
