// The frame-rate label: "<n> fps", from a smoothed frame time (each frame moves it a tenth of
// the way to the frame's time; n is the smallest whole number not below 1 / that).
//
// It smooths the real frame time, not the game's: a paused game (time scale 0) has frames of
// 0 game seconds, which would drive the smoothed time to 0 and the label to a division by 0,
// while the screen still draws at its real rate. Until a frame has been timed it shows "-- fps".
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

class showFSP : public engine::Component {
public:
    engine::Handle<engine::Text> fpsText;  // the label (the object's own Text unless set)
    float deltaTime = 0.0f;                // the smoothed frame time, seconds

    void onCreate() override;
    void onUpdate() override;
    // The label for a smoothed frame time.
    static void formatLabel(float smoothedFrameTime, std::string& label);
};

}  // namespace game
