// Moves its object along an arc around a point while it is active, always looking at that
// point: the start preview sweeps past the motorcycles on the line, the after-race view drifts
// around the finish. The arc restarts each time the object is activated.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game::look {

class CameraSweep : public engine::Component {
public:
    glm::vec3 centre{0.0f};     // looked at (world)
    float radius = 8.0f;        // across the ground from the centre
    float height = 2.0f;        // above the centre
    // Headings of the eye around the centre, degrees about the world's up (0: the eye on the
    // centre's +z side); it eases from the first to the second over `seconds`, then stays.
    float fromHeading = -60.0f, toHeading = 60.0f;
    float seconds = 4.0f;

    void onEnable() override;
    void onUpdate() override;

private:
    void place();
    float elapsed_ = 0.0f;
};

}  // namespace game::look
