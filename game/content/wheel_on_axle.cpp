// The wheel follows its axle. See wheel_on_axle.h.
#include "game/content/wheel_on_axle.h"

#include "engine/core/transform.h"

namespace game::look {

void WheelOnAxle::onLateUpdate() {
    const engine::GameObject* holder = axle.get();
    if (holder == nullptr) return;
    const glm::vec3 here = transform().localPosition();
    transform().setLocalPosition({here.x, holder->transform().localPosition().y, here.z});
}

}  // namespace game::look
