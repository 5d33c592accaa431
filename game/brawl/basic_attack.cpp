// The side-view combo. See basic_attack.h.
#include "game/brawl/basic_attack.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"

namespace game {

// Plays a two-step combo on C, with `nextAttackTime` and `lastTap` choosing the step; handles set
// before creation are kept.
void BasicAttack::onCreate() {
    if (!controller2) controller2 = engine::Handle<engine::CharacterController>(getComponent<engine::CharacterController>());
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

void BasicAttack::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    engine::Animator* a = animator.get();
    if (input == nullptr || a == nullptr || !input->keyPressed(engine::Key::C)) return;
    const float now = static_cast<float>(world().time().time);
    if (now >= nextAttackTime - engine::Time::kDueSlack) {
        // Leaves before the times are written, so this press opens no window.
        if (input->axisRaw("Horizontal") != 0.0f) return;  // a slam, not a combo
        a->setTrigger("Hit_1");
        lastTap = now;
        // At `attackRate` 2, a hit at 10.0 s gives 10.5: a press at 10.3 follows up, one at 10.6
        // starts again.
        nextAttackTime = now + 1.0f / attackRate;
    } else if (now - lastTap <= kFollowUpSeconds + engine::Time::kDueSlack) {
        a->setTrigger("Hit_2");
    }
}

}  // namespace game
