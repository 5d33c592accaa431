// The shaker. See shake_object.h.
//
// A UI object (one with a RectTransform) is laid out from its anchored position, not from its
// transform, and is never drawn turned: it is shaken by moving that position, with the metre
// of a scene object standing for kUiUnitsPerMetre reference units so the shake shows on screen.
#include "game/ui/shake_object.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

constexpr float kShakeDistance = 0.1f;     // m at full strength
constexpr float kShakeAngle = 10.0f;       // degrees either way at full strength
constexpr float kUiUnitsPerMetre = 60.0f;  // a UI object moves up to 6 reference units

// A point drawn uniformly inside the unit sphere (rejection keeps it uniform).
glm::vec3 insideUnitSphere(engine::Random& random) {
    for (;;) {
        const glm::vec3 point{random.floatRange(-1.0f, 1.0f), random.floatRange(-1.0f, 1.0f),
                              random.floatRange(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

}  // namespace

void ShakeObject::ShakeMe(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= ObjectToShake.size()) return;
    ShakeMe(ObjectToShake[static_cast<std::size_t>(index)]);
}

void ShakeObject::ShakeMe(const engine::ObjectHandle& go) {
    shakeObject(go, kTotalShakeDuration, kDecreasePoint, true);
}

bool ShakeObject::shakeObject(const engine::ObjectHandle& objectToShake, float shakeDuration, float decreasePoint,
                              bool objectIs2D) {
    if (shaking || !objectToShake) return false;
    shaking = true;
    startRoutine("shakeObject", Shake(objectToShake, shakeDuration, decreasePoint, objectIs2D));
    return true;
}

engine::Routine ShakeObject::Shake(engine::ObjectHandle target, float shakeDuration, float decreasePoint,
                                   bool objectIs2D) {
    if (decreasePoint >= shakeDuration) {
        engine::logError("decreasePoint must be less than totalShakeDuration...Exiting");
        shaking = false;
        co_return;
    }
    engine::GameObject* object = target.get();
    if (object == nullptr) {
        shaking = false;
        co_return;
    }
    engine::RectTransform* rect = object->getComponent<engine::RectTransform>();
    const glm::vec3 startPosition = object->transform().position();
    const glm::quat startRotation = object->transform().rotation();
    const glm::vec2 startAnchored = rect != nullptr ? rect->anchoredPosition : glm::vec2(0.0f);
    const glm::vec3 axis = objectIs2D ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(glm::vec3(1.0f));
    engine::Random& random = world().random();

    // One shaken frame at `strength` (1 full, 0 still).
    auto shakeOnce = [&](float strength) {
        engine::GameObject* shaken = target.get();
        if (shaken == nullptr) return;
        glm::vec3 offset = insideUnitSphere(random) * (kShakeDistance * strength);
        if (objectIs2D) offset.z = 0.0f;
        const float angle = random.floatRange(-kShakeAngle * strength, kShakeAngle * strength);
        if (rect != nullptr) {
            rect->anchoredPosition = startAnchored + glm::vec2(offset.x, -offset.y) * kUiUnitsPerMetre;
        } else {
            shaken->transform().setPositionAndRotation(startPosition + offset,
                                                       startRotation * glm::angleAxis(glm::radians(angle), axis));
        }
    };

    float counter = 0.0f;
    bool fading = false;
    while (!fading && counter < shakeDuration) {
        counter += world().time().deltaTime;
        shakeOnce(1.0f);
        co_await engine::nextFrame();
        if (counter >= decreasePoint) {
            engine::logInfo("Decreasing shake");
            counter = 0.0f;
            fading = true;
        }
    }
    while (fading && counter <= decreasePoint) {
        counter += world().time().deltaTime;
        shakeOnce(1.0f - std::clamp(counter / decreasePoint, 0.0f, 1.0f));
        co_await engine::nextFrame();
    }
    if (engine::GameObject* shaken = target.get()) {
        if (rect != nullptr) {
            rect->anchoredPosition = startAnchored;
        } else {
            shaken->transform().setPositionAndRotation(startPosition, startRotation);
        }
    }
    shaking = false;
    engine::logInfo("Done!");
}

}  // namespace game
