// The player's fighter walker: every frame the on-screen joystick (or, while it is centred, the
// arrow keys / WASD) gives a direction on the ground; the figure turns to face it and its
// character controller walks it there at `speed` metres per second, with no gravity. A centred
// stick and no key stop the walking animation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CharacterController;
class Joystick;
}  // namespace engine

namespace game {

class figuraController;

class JoystickPlayerExample : public engine::Component {
public:
    engine::Handle<engine::Joystick> variableJoystick;
    engine::Handle<engine::CharacterController> controller;
    engine::Handle<figuraController> combat;
    float lastHorizontal = 0.0f;
    float lastVertical = 0.0f;
    float speed = 1.0f;   // metres per second
    bool keys = true;     // arrows / WASD when the stick is centred

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
