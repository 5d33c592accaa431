// A shaker for one object that shakes it as soon as it starts: the full shake for 3 s, then
// the fade for 3 s (15 s total, flat), logging "Decrease Value: " with the distance of every
// fading frame. A shaker for a button that should draw the eye when its screen opens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "game/ui/shake_motion.h"

namespace game {

class AccelHandler : public engine::Component {
public:
    static constexpr float kTotalShakeDuration = 15.0f;
    static constexpr float kDecreasePoint = 3.0f;

    engine::ObjectHandle ObjectToShake;  // set in the layout
    // Layout values of a grow effect this shaker never had; carried, never read.
    engine::Handle<engine::Image> img;
    int width = 100;
    int height = 100;
    bool bigger = true;
    float speed = 300.0f;
    int increment = 1;

    void onStart() override;
    void onDisable() override { motion_.restore(); }
    // Starts a shake unless one runs; true when it started.
    bool shakeObject(const engine::ObjectHandle& objectToShake, float shakeDuration, float decreasePoint,
                     bool objectIs2D);
    bool isShaking() const { return motion_.busy(); }

private:
    ShakeMotion motion_;
};

}  // namespace game
