// Lamps and their lights. See lamp_glow.h.
#include "game/content/lamp_glow.h"

#include <algorithm>

namespace game::look {

void SignalLampGlow::onLateUpdate() {
    engine::Light* shine = light.get();
    const engine::MeshRenderer* shown = lamp.get();
    if (shine == nullptr || shown == nullptr || !shown->material) return;
    const glm::vec3 scale = shown->transform().lossyScale();
    const bool hidden = std::min({scale.x, scale.y, scale.z}) < 1e-3f || !shown->isActiveAndEnabled();
    shine->colour = glm::vec3(shown->material->colour);
    shine->intensity = hidden ? 0.0f : intensity;
    // A dark light still takes one of the renderer's few point-light places: give it back.
    if (shine->enabled() == hidden) shine->setEnabled(!hidden);
}

void BrakeLampGlow::onLateUpdate() {
    const engine::Light* shine = light.get();
    if (shine == nullptr || !lens || fullIntensity <= 0.0f) return;
    lens->emission = fullGlow * std::clamp(shine->intensity / fullIntensity, 0.0f, 1.0f);
}

}  // namespace game::look
