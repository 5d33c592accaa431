// An authoring aid for laying out a chain of waypoints under one holder object: while a scene
// is being edited it numbers the holder and its active descendants "Way_0", "Way_1", ... in
// hierarchy order and draws them (a green sphere at each, a red line to the next). In a
// running game it only registers itself and stays idle; nothing in a race reads it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class DebugLines;
}

namespace game {

class WaypointSystem : public engine::Component {
public:
    std::vector<engine::ObjectHandle> waypoints;
    int index = 0;
    bool disabledOnPlay = false;
    static engine::Handle<WaypointSystem> instance;  // the first one that started

    static constexpr float kSphereRadius = 1.0f;

    // Play: registers as `instance` if none is, and sets `disabledOnPlay`.
    void onCreate() override;
    void onDestroy() override;

    // The editing pass: rebuilds `waypoints` from the holder and its active descendants and
    // renames them by their order. Does nothing once `disabledOnPlay` is set.
    void editorRefresh();
    // Draws the chain: a sphere of three green circles at every waypoint, a red line from
    // each to the next.
    void drawWaypoints(engine::DebugLines& lines) const;
};

}  // namespace game
