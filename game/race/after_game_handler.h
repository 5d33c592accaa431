// The after-race scene: its camera takes over, the crowd cheers a win or boos a defeat, and the
// rival's crew does the opposite. The first handler created registers as `instance`.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace game {

class afterGameHandler : public engine::Component {
public:
    static engine::Handle<afterGameHandler> instance;

    engine::ObjectHandle CameraAfterGame;
    std::vector<engine::Handle<engine::Animator>> Crowds;
    engine::Handle<engine::Animator> temanMusuh;
    engine::ObjectHandle hurraySound, booSound;

    bool played = false;     // what was played, for headless races and tests
    bool playerWon = false;

    void onCreate() override;
    void onDestroy() override;
    void PlayAfterGame(bool playerWin);
};

}  // namespace game
