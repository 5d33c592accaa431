// The clock a race scene may carry in place of the elapsed-time counter (`TimeCounter`): the
// street race's countdown lives with the street components, which the race controller does
// not include, so the controller reaches it through this side of it. When one is registered
// the controller starts it when the player's start lights are through and tells it of the
// player's own finish; a bot's finish does not reach it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class RaceClock : public engine::Component {
public:
    static inline engine::Handle<RaceClock> instance;  // empty when the scene has none

    virtual void StartStopWatch() = 0;
    virtual void Done() = 0;  // the player met the finish
};

}  // namespace game
