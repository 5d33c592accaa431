// The lucky balloons over the strip: BalonSet makes the green one a booster before the first
// frame; BallonNaekTurun turns a balloon about the vertical and bobs it up and down.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class BalonSet : public engine::Component {
public:
    engine::ObjectHandle BalonHijau;  // green: becomes a booster
    engine::ObjectHandle BalonMerah;  // red: keeps its template's bomb or booster
    void onStart() override;
};

class BallonNaekTurun : public engine::Component {
public:
    float degreesPerSecond = 15.0f;
    float amplitude = 0.5f;
    float frequency = 1.0f;
    glm::vec3 posOffset{0.0f};
    glm::vec3 tempPos{0.0f};
    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
