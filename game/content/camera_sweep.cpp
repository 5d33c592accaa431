// The camera's arc. See camera_sweep.h.
#include "game/content/camera_sweep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace game::look {

// Placing at once keeps the first frame from showing the last arc's end.
void CameraSweep::onEnable() {
    elapsed_ = 0.0f;
    place();
}

void CameraSweep::onUpdate() {
    elapsed_ += world().time().deltaTime;
    place();
}

void CameraSweep::place() {
    // A duration of zero jumps straight to the end heading instead of dividing by zero.
    const float t = seconds > 0.0f ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
    // Smoothstep: a quarter through, t = 0.25 gives 0.156, so -60 to 60 stands at about -41
    // degrees.
    const float eased = t * t * (3.0f - 2.0f * t);
    const float heading = glm::radians(fromHeading + (toHeading - fromHeading) * eased);
    const glm::vec3 eye = centre + glm::vec3(std::sin(heading) * radius, height, std::cos(heading) * radius);
    transform().setPosition(eye);
    transform().lookAt(centre);
}

}  // namespace game::look
