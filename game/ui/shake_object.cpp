// The shaker. See shake_object.h.
#include "game/ui/shake_object.h"

#include <cstddef>

namespace game {

void ShakeObject::ShakeMe(int index) {
    // With three entries, 0 to 2 pass; an empty list refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= ObjectToShake.size()) return;
    ShakeMe(ObjectToShake[static_cast<std::size_t>(index)]);
}

void ShakeObject::ShakeMe(const engine::ObjectHandle& go) {
    shakeObject(go, kTotalShakeDuration, kDecreasePoint, true);
}

bool ShakeObject::shakeObject(const engine::ObjectHandle& objectToShake, float shakeDuration, float decreasePoint,
                              bool objectIs2D) {
    // The handle is tested before the claim. Claiming first would leave the motion busy for an
    // empty handle, with no routine started to free it.
    if (!objectToShake || !motion_.claim()) return false;
    startRoutine("shakeObject", motion_.run(world(), objectToShake, shakeDuration, decreasePoint, objectIs2D));
    return true;
}

}  // namespace game
