// The brawl fighter. See figura_controller.h.
#include "game/brawl/figura_controller.h"

#include <algorithm>
#include <exception>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "game/brawl/fighter_keys.h"
#include "game/brawl/joystick_player.h"
#include "game/brawl/struck_motorcycle.h"
#include "game/race/bike_control.h"

namespace game {

void figuraController::onCreate() {
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

void figuraController::setAnimatorBool(const char* name, bool value) {
    if (engine::Animator* a = animator.get()) a->setBool(name, value);
}

void figuraController::Kicking() {
    if (stilPlay || !Alive()) return;
    startRoutine("kick", Strike("kicking", "kicking"));
}

void figuraController::Pouching() {
    if (stilPlay || !Alive()) return;
    startRoutine("pounch", Strike("pounch", "pounch"));
}

void figuraController::Attack() {
    if (world().random().intInclusive(0, 1) == 1) {
        Kicking();
    } else {
        Pouching();
    }
}

void figuraController::WalkingAnimation(bool value) {
    engine::logInfo("runn");
    setAnimatorBool("run", value);
}

engine::Routine figuraController::Strike(const char* animatorBool, const char* logText) {
    engine::logInfo(logText);
    stilPlay = true;
    setAnimatorBool(animatorBool, true);
    attack = true;
    co_await engine::waitSeconds(kStrikeSeconds);
    attack = false;
    setAnimatorBool(animatorBool, false);
    stilPlay = false;
    if (Alive()) HitTest(false);  // killed during the swing: the blow never lands
}

engine::Routine figuraController::HitReaction(bool answer) {
    stilPlay = true;
    setAnimatorBool("hitted", true);
    attack = true;
    co_await engine::waitSeconds(kHitReactionSeconds);
    setAnimatorBool("hitted", false);
    attack = false;
    if (!Alive()) co_return;  // the dead stay down: no strike-back, strikes stay refused
    stilPlay = false;
    if (answer) HitTest(true);
}

void figuraController::OnDamaged(bool answer) {
    startRoutine("hitted", HitReaction(answer));
    health -= kDamagePerHit;
    if (health <= 0) {
        engine::logInfo("Die");
        Die();
    }
    if (gameObject().compareTag(kPlayerFighterTag)) {
        if (engine::Image* bar = hpBar.get()) bar->fillAmount = std::max(0.0f, bar->fillAmount - kBarPerHit);
    }
    engine::logInfo("Aku kena Hit ", health);
}

void figuraController::Die() {
    stilPlay = true;
    engine::logInfo("dying");
    setAnimatorBool("dying", true);
    // Nothing steers or moves the body any more.
    if (auto* walker = getComponent<JoystickPlayerExample>()) world().destroy(*walker);
    if (auto* keys = getComponent<FighterKeys>()) world().destroy(*keys);
    if (auto* controller = getComponent<engine::CharacterController>()) world().destroy(*controller);
}

void figuraController::HitTest(bool strikeBack) {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (physics == nullptr) return;
    const engine::Transform& from = hitter ? hitter->transform() : transform();
    const engine::RigidBody* own = getComponent<engine::RigidBody>();
    const auto hit = physics->raycast(from.position(), transform().forward(), range, engine::kAllLayers, true, own);
    if (!hit || !hit->object) return;
    engine::GameObject& struck = *hit->object;
    if (struck.tag() == gameObject().tag()) return;  // one's own side
    engine::logInfo("raycast hit ", struck.name());
    if (struck.compareTag(kEnemyFighterTag) || struck.compareTag(kPlayerFighterTag)) {
        figuraController* victim = struck.getComponent<figuraController>();
        if (victim == nullptr) {
            engine::logWarning("no figuraController on ", struck.name());
            return;
        }
        victim->OnDamaged(!strikeBack);
    } else if (struck.compareTag("playermotor")) {
        engine::logInfo("hitted motor player");
        engine::logInfo("crash player ", struck.name());
        try {
            if (BikeControl* bike = struckMotorcycle(struck)) bike->ForceCrash();
        } catch (const std::exception&) {
            engine::logInfo("crash player error ", struck.name());
        }
    }
}

void figuraController::onUpdate() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (physics == nullptr) return;
    const engine::Transform& from = hitter ? hitter->transform() : transform();
    physics->addDebugLine(from.position(), from.position() + transform().forward() * range, {0.0f, 1.0f, 0.0f});
}

}  // namespace game
