// The trailing camera. See camera_follow.h.
#include "game/brawl/camera_follow.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace game {

// Closes a fraction of the gap per frame: from 8 units away, 0.125 moves the camera 1 and leaves
// 7.
void CameraFollow::onLateUpdate() {
    if (!target) return;
    const glm::vec3 wanted = target->transform().position() + offset;
    transform().setPosition(glm::mix(transform().position(), wanted, std::clamp(smoothSpeed, 0.0f, 1.0f)));
}

}  // namespace game
