// What the spawner asks of the official race's bot: the number of the lane point it is to
// hold. The bot's steering itself lives with the street components, which the match flow
// does not include; it finds this side of it by type.
#pragma once

#include "engine/core/component.h"

namespace game {

class LaneKeeper : public engine::Component {
public:
    // The lane's number in the race row's lanes (0 the first), as the scene's lane points
    // "point0", "point1" and on are named.
    virtual void SetPosition(int lane) = 0;
};

}  // namespace game
