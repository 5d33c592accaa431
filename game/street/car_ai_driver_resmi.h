// The official race's lane-keeping driver of the bot, as far as spawning needs it: the lane
// it is told to hold. Its steering comes with the street-race AI.
#pragma once

#include "engine/core/component.h"

namespace game {

class CarAIDriverResmi : public engine::Component {
public:
    int position = 0;  // the lane point index the bot holds
    void SetPosition(int lane) { position = lane; }
};

}  // namespace game
