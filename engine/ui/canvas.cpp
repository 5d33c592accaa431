// Canvas scale, and its registration with the UI system while enabled.
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFor(glm::vec2 windowSize) const {
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
    return std::min(windowSize.x / referenceSize.x, windowSize.y / referenceSize.y);
}

void Canvas::onEnable() {
    if (UiSystem* system = world().findSystem<UiSystem>()) system->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* system = world().findSystem<UiSystem>()) system->removeCanvas(*this);
}

}  // namespace engine
