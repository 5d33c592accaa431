// The gun's swivel. Drag riders keep to parallel lanes, so a gun fixed straight ahead would
// never meet the rival beside it: while the trigger is held the swivel turns the gun, at most
// `maxSwivel` degrees off straight ahead, toward the chassis of the bot motorcycle (tag "bot")
// in front, leading it by its speed relative to the shooter over the bullet's flight. A bot
// beyond the reach or the range leaves the gun straight, as does letting go of the trigger.
// It sits on the gun's object, whose local rotation it sets; the shot then leaves along it.
#pragma once

#include "engine/core/component.h"
#include "game/minigames/shooting_player.h"

namespace game {

class GunMount : public engine::Component {
public:
    engine::Handle<ShootingPlayer> gun;
    float maxSwivel = 12.0f;  // degrees off straight ahead
    float range = 300.0f;     // m to the target, beyond which the gun stays straight

    void onUpdate() override;

private:
    // The first active "bot" object, looked up once the trigger is first held.
    engine::ObjectHandle target_;
};

}  // namespace game
