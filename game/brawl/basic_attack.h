// The side-view combo: C with no horizontal input fires "Hit_1" and opens a window of
// 1 / `attackRate` seconds in which every further C press fires the follow-up "Hit_2"; the
// first press after the window, standing, starts the combo again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class BasicAttack : public engine::Component {
public:
    engine::Handle<engine::CharacterController> controller2;
    engine::Handle<engine::Animator> animator;
    float attackRate = 2.0f;
    float nextAttackTime = 0.0f;
    float lastTap = 0.0f;

    static constexpr float kFollowUpSeconds = 0.5f;

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
