// The start-up shaker. See accel_handler.h.
#include "game/effects/accel_handler.h"

#include "engine/core/log.h"

namespace game {

void AccelHandler::onStart() { shakeObject(ObjectToShake, kTotalShakeDuration, kDecreasePoint, true); }

bool AccelHandler::shakeObject(const engine::ObjectHandle& objectToShake, float shakeDuration, float decreasePoint,
                               bool objectIs2D) {
    // The handle is tested first, so an empty one never claims the motion. The claim comes before
    // the routine starts, which makes a second call during a shake return false and leave the
    // running one alone.
    if (!objectToShake || !motion_.claim()) return false;
    startRoutine("shakeObject",
                 motion_.run(world(), objectToShake, shakeDuration, decreasePoint, objectIs2D,
                             [](float distance) { engine::logInfo("Decrease Value: ", distance); }));
    return true;
}

}  // namespace game
