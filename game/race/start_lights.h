// The start sequence of a race motorcycle, the drag controller's and the road controller's: the
// start preview hands over to the race camera, the three lights come on one by one, and with the
// third the motorcycle may go and the player's stopwatch starts.
#pragma once

#include "engine/core/routine.h"

namespace game {

// What a controller's start sequence does besides the lights.
struct StartLightsOptions {
    bool logStart = false;            // logs "StartTimer <isBot>" when the preview ends
    bool timeCounterFallback = false;  // without a race clock the scene's time counter starts
};

// Sets `gameOn` with the third light; `isBot` is read as the sequence goes (a bot changes no
// camera and starts no stopwatch). Both belong to the controller that owns the routine.
engine::Routine startLights(bool& gameOn, const bool& isBot, StartLightsOptions options);

}  // namespace game
