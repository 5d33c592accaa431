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

// Runs a fighter's strikes, hit reactions and death on timers checked once a frame. Kicking or
// Pouching starts a strike, onUpdate ends it when due, and EndStrike casts the ray that calls
// OnDamaged on the fighter it meets. That fighter's reaction runs out in its own onUpdate and may
// cast a ray back. Strikes, reactions and death share stilPlay, the gate that refuses new strikes.
void figuraController::onCreate() {
    if (!animator) animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
}

void figuraController::setAnimatorBool(const char* name, bool value) {
    if (engine::Animator* a = animator.get()) a->setBool(name, value);
}

void figuraController::Kicking() {
    // stilPlay alone does not hold back the dead: a strike under way at death still ends through
    // EndStrike, which clears the flag, so health is checked as well.
    if (stilPlay || !Alive()) return;
    StartStrike("kicking", "kicking");
}

void figuraController::Pouching() {
    if (stilPlay || !Alive()) return;
    StartStrike("pounch", "pounch");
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

void figuraController::StartStrike(const char* animatorBool, const char* logText) {
    engine::logInfo(logText);
    stilPlay = true;
    setAnimatorBool(animatorBool, true);
    attack = true;
    // Only the pointer is kept, and EndStrike reads it 0.3 s later, so the name must outlive the
    // strike; the callers pass string literals.
    strikeBool_ = animatorBool;
    strike_ = timerOf(kStrikeSeconds);
}

// The ray is cast at the end of the swing, not at its start, so a target that leaves the ray
// within those 0.3 s is not hit.
void figuraController::EndStrike() {
    attack = false;
    setAnimatorBool(strikeBool_, false);
    stilPlay = false;
    if (Alive()) HitTest(false);  // killed during the swing: the blow never lands
}

void figuraController::EndHitReaction(bool answer) {
    setAnimatorBool("hitted", false);
    attack = false;
    if (!Alive()) return;  // the dead stay down: no strike-back, strikes stay refused
    stilPlay = false;
    if (answer && strikesBack) HitTest(true);
}

figuraController::Timer figuraController::timerOf(float seconds) const {
    const engine::Time& time = world().time();
    return {time.time + static_cast<double>(seconds), time.frameCount, true};
}

bool figuraController::due(Timer& timer) {
    const engine::Time& time = world().time();
    // A 0.3 s strike begun at 2.0 s in frame 50 falls due in the first frame after 50 whose time
    // reaches 2.3 s, less kDueSlack. Clearing running below makes a timer report due only once.
    if (!timer.running || time.frameCount <= timer.startedIn || time.time + engine::Time::kDueSlack < timer.until) {
        return false;
    }
    timer.running = false;
    return true;
}

void figuraController::OnDamaged(bool answer) {
    // The hit reaction: "hitted" for 0.1 s, then the strike-back.
    stilPlay = true;
    setAnimatorBool("hitted", true);
    attack = true;
    // Slots are taken in turn and each reaction lasts equally long, so the slot at nextReaction_
    // is the one filled longest ago.
    Reaction& reaction = reactions_[static_cast<std::size_t>(nextReaction_)];
    nextReaction_ = (nextReaction_ + 1) % kReactionsAtOnce;
    // Ending the old reaction before its slot is overwritten keeps its strike-back from being
    // lost.
    if (reaction.timer.running) EndHitReaction(reaction.answer);  // the oldest of too many ends now
    reaction = {timerOf(kHitReactionSeconds), answer};
    // 20 of 100 health and 0.2 of a full bar are the same share, so the fifth hit empties both.
    // Health has no floor and goes below 0 on later hits, while the bar is held at 0.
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

// Runs again for each hit on a fighter already at 0 or below, so the components are looked up each
// time and the missing ones skipped.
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
    // Only the start of the ray comes from the striking point. Its direction is the figure's
    // forward, so a swinging limb does not bend the aim.
    const engine::Transform& from = hitter ? hitter->transform() : transform();
    const engine::RigidBody* own = getComponent<engine::RigidBody>();
    const auto hit = physics->raycast(from.position(), transform().forward(), range, engine::kAllLayers, true, own);
    if (!hit || !hit->object) return;
    engine::GameObject& struck = *hit->object;
    // Only the one hit the raycast returns is judged: if it is an ally, the strike ends here and
    // nothing behind is tried.
    if (struck.tag() == gameObject().tag()) return;  // one's own side
    engine::logInfo("raycast hit ", struck.name());
    if (struck.compareTag(kEnemyFighterTag) || struck.compareTag(kPlayerFighterTag)) {
        figuraController* victim = struck.getComponent<figuraController>();
        if (victim == nullptr) {
            engine::logWarning("no figuraController on ", struck.name());
            return;
        }
        // The flag is turned round here: A's strike passes true, so B answers with HitTest(true),
        // which passes false to A, and A reacts without striking.
        victim->OnDamaged(!strikeBack);
    } else if (struck.compareTag("playermotor")) {
        engine::logInfo("hitted motor player");
        engine::logInfo("crash player ", struck.name());
        // An exception from the lookup or the crash is logged here and does not break off the
        // fighter's update.
        try {
            if (BikeControl* bike = struckMotorcycle(struck)) bike->ForceCrash();
        } catch (const std::exception&) {
            engine::logInfo("crash player error ", struck.name());
        }
    }
}

void figuraController::onUpdate() {
    if (due(strike_)) EndStrike();
    for (int i = 0; i < kReactionsAtOnce; ++i) {  // oldest first
        // Starting at nextReaction_ gives the order of age: with nextReaction_ at 2, the slots are
        // visited as 2, 3, 0, 1.
        Reaction& reaction = reactions_[static_cast<std::size_t>((nextReaction_ + i) % kReactionsAtOnce)];
        if (due(reaction.timer)) EndHitReaction(reaction.answer);
    }
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (physics == nullptr) return;
    // Start, direction and length match the ray in HitTest, so the green line shows where a strike
    // would reach; keep the two in step.
    const engine::Transform& from = hitter ? hitter->transform() : transform();
    physics->addDebugLine(from.position(), from.position() + transform().forward() * range, {0.0f, 1.0f, 0.0f});
}

}  // namespace game
