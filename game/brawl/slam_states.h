// The slam's animation-state behaviours: while the recovery state plays, the figure's
// CharacterMovement is not able (SetAble(false) on entering, true on leaving). The slam state
// itself does nothing.
#pragma once

#include "engine/anim/animator.h"

namespace game {

class During_Slam : public engine::StateBehaviour {};

class During_Slam_Recovery : public engine::StateBehaviour {
public:
    void onStateEnter(engine::Animator& animator, std::string_view state) override;
    void onStateExit(engine::Animator& animator, std::string_view state) override;
};

}  // namespace game
