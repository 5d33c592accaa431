// The side-view slam: C while a horizontal direction is held fires "Slam", at most once every
// 1 / `attackRate` seconds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class Slam_Attack : public engine::Component {
public:
    engine::Handle<engine::CharacterController> controller3;
    engine::Handle<engine::Animator> animator;
    float attackRate = 1.0f;
    float nextAttackTime = 0.0f;

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
