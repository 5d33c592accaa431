// The road's chain of target points for the street race's bots, in driving order. One per
// street-race scene; the first one created is the one every bot steers by.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class targetsRoadRace : public engine::Component {
public:
    static constexpr int jumlahPoint = 56;  // the chain's nominal length

    // The scene assigns the points; a fresh chain has 56 empty slots.
    std::vector<engine::ObjectHandle> pointTargets = std::vector<engine::ObjectHandle>(jumlahPoint);

    // The first chain created (empty once it is gone, so the next scene's registers).
    static engine::Handle<targetsRoadRace> instance;

    void onCreate() override;
    void onDestroy() override;
    std::vector<engine::ObjectHandle>& GetPointTargets() { return pointTargets; }
};

}  // namespace game
