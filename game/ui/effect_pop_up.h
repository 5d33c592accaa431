// A grow-in effect for panels: the scale rises from SeedHeight to FinalHeigh.
//
// While `run` is set, each frame the object's local scale becomes s·(1,1,1) with
// s = SeedHeight + (FinalHeigh − SeedHeight)·clamp(t·Speed, 0, 1), t the game time since the
// world started (not since the panel was shown: a panel shown after 1/Speed seconds is at
// full size at once); the effect stops at FinalHeigh. Showing the object starts it again,
// hiding it stops it; `debug_run` mirrors `run` after each frame.
#pragma once

#include "engine/core/component.h"

namespace game {

class EffectPopUP : public engine::Component {
public:
    static constexpr float SeedHeight = 0.0f;
    static constexpr float FinalHeigh = 1.0f;
    static constexpr float Speed = 0.2f;

    bool run = false;
    bool debug_run = false;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onUpdate() override;
    void onLateUpdate() override;
};

}  // namespace game
