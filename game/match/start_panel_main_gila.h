// The duel's start panel blinker: `Info` shows for 90 frames and hides for 90 until
// `startGame` is set, which ends it (hidden when it ends after a hidden stretch).
// `AskingDuel` is the companion on the duel's question panel; it has no behaviour.
#pragma once

#include "engine/core/component.h"

namespace game {

inline constexpr int kStartPanelBlinkFrames = 90;

class StartPanelMainGila : public engine::Component {
public:
    engine::ObjectHandle Info, buttonStart, infoWaitingStart;
    bool startGame = false;

    void onCreate() override;
    void onLateUpdate() override;

private:
    int frames_ = 0;
    bool begun_ = false;
    bool shown_ = false;
    bool ended_ = false;
};

class AskingDuel : public engine::Component {};

}  // namespace game
