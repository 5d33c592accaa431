// Spinning aids. `rotateMe` turns its object by -1 degree about its own depth axis every frame
// (so its speed follows the frame rate: a wheel-like sign of life, not a timed motion);
// `rotateLeft` turns its object about its own up axis at 10 degrees per second of game time.
// Neither turns a UI object visibly (the UI is drawn upright); they are for scene objects.
#pragma once

#include "engine/core/component.h"

namespace game {

class rotateMe : public engine::Component {
public:
    static constexpr float kDegreesPerFrame = -1.0f;
    float curveAmount = 180.0f;  // carried, never read
    float rotateSpeed = 25.0f;   // carried, never read

    void onUpdate() override;
};

class rotateLeft : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 10.0f;
    float curveAmount = 180.0f;  // carried, never read
    float rotateSpeed = 25.0f;   // carried, never read

    void onUpdate() override;
};

}  // namespace game
