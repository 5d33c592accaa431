// The lucky balloons. See balloons.h.
#include "game/race/balloons.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/minigames/bomb.h"

namespace game {

// Arms the green balloon once at the start and moves balloons every frame. BallonNaekTurun stores
// its starting position first, and onUpdate then works from it.
void BalonSet::onStart() {
    engine::logInfo("Val balon ", world().random().intInclusive(0, 9));  // drawn, not used
    if (engine::GameObject* green = BalonHijau.get()) {
        if (auto* charge = green->getComponentInChildren<bomb>(true)) charge->SetC(1);
    }
}

void BallonNaekTurun::onStart() { posOffset = transform().position(); }

void BallonNaekTurun::onUpdate() {
    const engine::Time& time = world().time();
    transform().setRotation(glm::angleAxis(glm::radians(degreesPerSecond * time.deltaTime), glm::vec3(0, 1, 0)) *
                            transform().rotation());
    tempPos = posOffset;
    // Added to the stored start, so errors never build up. With the defaults one full bob takes 2
    // s and reaches 0.5 either way.
    tempPos.y += amplitude * std::sin(static_cast<float>(time.fixedStepCount) * time.fixedDeltaTime * 3.14159265f * frequency);
    transform().setPosition(tempPos);
}

}  // namespace game
