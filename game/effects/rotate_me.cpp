// The spinning aids. See rotate_me.h.
#include "game/effects/rotate_me.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

void rotateMe::onUpdate() { transform().rotate({0.0f, 0.0f, kDegreesPerFrame}); }

void rotateLeft::onUpdate() { transform().rotate({0.0f, kDegreesPerSecond * world().time().deltaTime, 0.0f}); }

}  // namespace game
