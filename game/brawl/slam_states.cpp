// The slam's state behaviours. See slam_states.h.
#include "game/brawl/slam_states.h"

#include "game/brawl/character_movement.h"

namespace game {

// Holds a figure's movement off for the length of an animation state; an animator whose object has
// no CharacterMovement is passed over.
void During_Slam_Recovery::onStateEnter(engine::Animator& animator, std::string_view) {
    if (auto* movement = animator.getComponent<CharacterMovement>()) movement->SetAble(false);
}

// Sets true whatever the value was on entering.
void During_Slam_Recovery::onStateExit(engine::Animator& animator, std::string_view) {
    if (auto* movement = animator.getComponent<CharacterMovement>()) movement->SetAble(true);
}

}  // namespace game
