// The free-roaming camera point. See camera_target.h.
#include "game/brawl/camera_target.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace game {

// Moves the point by axis times speed times frame time, so a full axis over a 0.02 s frame shifts
// it 2 metres.
void CameraTarget::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr) return;
    const float dt = world().time().deltaTime;
    transform().translate(glm::vec3(input->axisRaw("Horizontal"), 0.0f, input->axisRaw("Vertical")) * kSpeed * dt);
}

}  // namespace game
