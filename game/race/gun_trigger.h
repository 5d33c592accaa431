// What a motorcycle's gun offers its controller: a trigger to pull and release. The gun itself
// (bullets, flash, sound) belongs to the shooting game (game/minigames/shooting_player.h); the
// controller only holds a handle to this face of it, so the race needs none of the weapons.
#pragma once

#include "engine/core/component.h"

namespace game {

class GunTrigger : public engine::Component {
public:
    // The trigger is pulled: the gun fires now and then at its own rate while it stays pulled.
    virtual void InvokeFire() = 0;
    // The trigger is let go: the firing stops.
    virtual void StopInvokeFire() = 0;
};

}  // namespace game
