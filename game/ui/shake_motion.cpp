// The shake's motion. See shake_motion.h.
//
// A UI object (one with a RectTransform) is laid out from its anchored position, not from its
// transform, and is never drawn turned: it is shaken by moving that position, with the metre
// of a scene object standing for kUiUnitsPerMetre reference units so the shake shows on screen.
#include "game/ui/shake_motion.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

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

bool ShakeMotion::claim() {
    if (busy_) return false;
    busy_ = true;
    return true;
}

void ShakeMotion::shakeOnce(engine::World& world, float strength, bool objectIs2D) {
    engine::GameObject* shaken = target_.get();
    if (shaken == nullptr) return;
    engine::Random& random = world.random();
    glm::vec3 offset = insideUnitSphere(random) * (kShakeDistance * strength);
    if (objectIs2D) offset.z = 0.0f;
    const float angle = random.floatRange(-kShakeAngle * strength, kShakeAngle * strength);
    if (engine::RectTransform* rect = rect_.get()) {
        rect->anchoredPosition = startAnchored_ + glm::vec2(offset.x, -offset.y) * kUiUnitsPerMetre;
        return;
    }
    const glm::vec3 axis = objectIs2D ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(glm::vec3(1.0f));
    shaken->transform().setPositionAndRotation(startPosition_ + offset,
                                               startRotation_ * glm::angleAxis(glm::radians(angle), axis));
}

engine::Routine ShakeMotion::run(engine::World& world, engine::ObjectHandle target, float shakeDuration,
                                 float decreasePoint, bool objectIs2D, FadingFrame fadingFrame) {
    if (decreasePoint >= shakeDuration) {
        engine::logError("decreasePoint must be less than totalShakeDuration...Exiting");
        busy_ = false;  // nothing moved: the shaker takes the next shake
        co_return;
    }
    engine::GameObject* object = target.get();
    if (object == nullptr) {
        busy_ = false;
        co_return;
    }
    target_ = target;
    engine::RectTransform* rect = object->getComponent<engine::RectTransform>();
    rect_ = rect != nullptr ? engine::Handle<engine::RectTransform>(*rect) : engine::Handle<engine::RectTransform>();
    startPosition_ = object->transform().position();
    startRotation_ = object->transform().rotation();
    startLocalPosition_ = object->transform().localPosition();
    startLocalRotation_ = object->transform().localRotation();
    startAnchored_ = rect != nullptr ? rect->anchoredPosition : glm::vec2(0.0f);
    posed_ = true;

    float counter = 0.0f;
    bool fading = false;
    while (!fading && counter < shakeDuration) {
        counter += world.time().deltaTime;
        shakeOnce(world, 1.0f, objectIs2D);
        co_await engine::nextFrame();
        if (counter >= decreasePoint) {
            engine::logInfo("Decreasing shake");
            counter = 0.0f;
            fading = true;
        }
    }
    while (fading && counter <= decreasePoint) {
        counter += world.time().deltaTime;
        const float strength = 1.0f - std::clamp(counter / decreasePoint, 0.0f, 1.0f);
        if (fadingFrame) fadingFrame(kShakeDistance * strength);
        shakeOnce(world, strength, objectIs2D);
        co_await engine::nextFrame();
    }
    restore();
    engine::logInfo("Done!");
}

void ShakeMotion::restore() {
    if (posed_) {
        if (engine::GameObject* shaken = target_.get()) {
            if (engine::RectTransform* rect = rect_.get()) {
                rect->anchoredPosition = startAnchored_;
            } else {
                shaken->transform().setLocalPosition(startLocalPosition_);
                shaken->transform().setLocalRotation(startLocalRotation_);
            }
        }
    }
    posed_ = false;
    rect_ = {};
    target_ = {};
    busy_ = false;
}

}  // namespace game
