// Trigger volumes on a fighter's fist or body that only log what enters and leaves them (for
// tuning where strikes land); none of them affects play.
#pragma once

#include "engine/core/component.h"

namespace game {

// On a fist: "collider <name>" on entering, "collider exit <name>" on leaving.
class TinjuController : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

// "OnTriggerEnter colliderhandler <name>" on entering.
class ColliderHandlerTawuran : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

// A bot's placeholder: does nothing.
class BotController : public engine::Component {};

}  // namespace game
