// A brawl fighter: 100 health, a kick and a punch that strike along a short ray from the
// striking point, a hit reaction that strikes back, and dying.
//
// A strike (0.3 s) or a hit reaction (0.1 s) holds `stilPlay`, which refuses a new strike. At
// the end of a strike a ray `range` long leaves `hitter` along the figure's forward: a figure
// of the other side ("player" / "enemy") takes a hit, a motorcycle collider tagged
// "playermotor" throws its rider off (BikeControl::ForceCrash, on the collider's object or up
// to two levels above it); the striker's own side is never harmed.
// Three rules keep a fight finite: a fighter at 0 health strikes no more (nor strikes back);
// the strike-back a hit provokes is itself not answered, so two fighters face to face do not
// trade strike-backs for ever; and a figure tagged as a fighter that carries no controller is
// logged and left alone instead of failing the strike.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class BikeControl;

inline constexpr const char* kPlayerFighterTag = "player";
inline constexpr const char* kEnemyFighterTag = "enemy";

class figuraController : public engine::Component {
public:
    engine::Handle<engine::Image> hpBar;  // the player's health bar (fill 0..1)
    float range = 1.0f;
    engine::Handle<engine::Animator> animator;
    bool stilPlay = false;
    bool attack = false;
    int health = 100;
    engine::ObjectHandle hitter;  // the striking point
    engine::Handle<BikeControl> bc;
    // Whether a hit is struck back (the rule for every fighter); a scene may let its enemies
    // take blows without answering, so the player's attacks are not each paid for.
    bool strikesBack = true;

    static constexpr float kStrikeSeconds = 0.3f;
    static constexpr float kHitReactionSeconds = 0.1f;
    static constexpr int kDamagePerHit = 20;
    static constexpr float kBarPerHit = 0.2f;

    void Kicking();
    void Pouching();
    void Attack();  // a kick or a punch, one chance in two
    void WalkingAnimation(bool value);
    // Takes a hit; `answer` is false for a hit by a strike-back, which is not struck back.
    void OnDamaged(bool answer = true);
    bool Alive() const { return health > 0; }

    void onCreate() override;
    // Ends the strike and the hit reactions that are due, then draws the strike ray as a
    // debugging line.
    void onUpdate() override;

private:
    // A strike or a hit reaction under way: the game time it ends at, due no sooner than the
    // frame after the one it started in (as a wait is). Timers, not routines, so a fight
    // allocates nothing.
    struct Timer {
        double until = 0.0;
        std::int64_t startedIn = -1;  // frame count
        bool running = false;
    };
    static constexpr int kReactionsAtOnce = 4;  // hits inside one reaction each get their own

    void StartStrike(const char* animatorBool, const char* logText);
    void EndStrike();
    void EndHitReaction(bool answer);
    Timer timerOf(float seconds) const;
    bool due(Timer& timer);
    void HitTest(bool strikeBack);
    void Die();
    void setAnimatorBool(const char* name, bool value);

    Timer strike_;
    const char* strikeBool_ = nullptr;
    struct Reaction {
        Timer timer;
        bool answer = false;
    };
    std::array<Reaction, kReactionsAtOnce> reactions_{};
    int nextReaction_ = 0;
};

}  // namespace game
