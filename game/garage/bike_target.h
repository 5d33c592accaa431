// What the skin and rim components ask of the motorcycle they dress: its root (`target`, this
// object when the template left it unset) and that root's controller, read for its bot flag. A
// root without a controller (a showroom display model) counts as not a bot.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/race/race_bike.h"

namespace game {

// Settles `target` (this object when empty) and returns the controller on it, if any.
inline engine::Handle<RaceBike> findBikeScript(engine::ObjectHandle& target, engine::GameObject& self) {
    if (target.get() == nullptr) target = engine::ObjectHandle(self);
    engine::GameObject* root = target.get();
    return engine::Handle<RaceBike>(root != nullptr ? root->getComponent<RaceBike>() : nullptr);
}

inline bool dressesABot(const engine::Handle<RaceBike>& bikeScript) { return bikeScript && bikeScript->thisIsBot; }

}  // namespace game
