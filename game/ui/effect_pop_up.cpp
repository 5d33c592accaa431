// The grow-in effect. See effect_pop_up.h.
#include "game/ui/effect_pop_up.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

// Enabling or starting sets `run`; each update then scales the object by the world's clock until
// full size clears it.
void EffectPopUP::onEnable() {
    run = true;
    debug_run = true;
}

void EffectPopUP::onStart() { run = true; }

void EffectPopUP::onDisable() {
    run = false;
    debug_run = false;
}

void EffectPopUP::onUpdate() {
    if (!run) return;
    const float t = static_cast<float>(world().time().time);
    const float s = SeedHeight + (FinalHeigh - SeedHeight) * std::clamp(t * Speed, 0.0f, 1.0f);
    transform().setLocalScale(glm::vec3(s));
    // The clamp makes `s` land exactly on FinalHeigh, so this test is met: t = 2 gives 0.4, t = 5
    // gives 1 and stops.
    if (s >= FinalHeigh) run = false;
}

void EffectPopUP::onLateUpdate() { debug_run = run; }

}  // namespace game
