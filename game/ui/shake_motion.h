// One running shake of one scene object, shared by the shakers (ShakeObject, AccelHandler).
//
// A shake has two phases: a full one (random offsets of up to 0.1 m and turns of up to ±10
// degrees every frame) for `decreasePoint` seconds, then a fading one of the same length that
// eases both to nothing, and the object is put back exactly where it was. The motion remembers
// the start pose outside the routine, so a shaker that is disabled mid-shake (its panel closed,
// its scene unloaded) can still put the object back and become free again.
#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class World;
}

namespace game {

class ShakeMotion {
public:
    static constexpr float kShakeDistance = 0.1f;  // m at full strength
    static constexpr float kShakeAngle = 10.0f;    // degrees either way at full strength

    // Heard once per fading frame with the distance used in that frame.
    using FadingFrame = std::function<void(float distance)>;

    bool busy() const { return busy_; }
    // Marks the motion busy; false (and nothing changes) when it already is.
    bool claim();
    // The shake itself, to be started as a routine of the shaker that claimed the motion.
    engine::Routine run(engine::World& world, engine::ObjectHandle target, float shakeDuration, float decreasePoint,
                        bool objectIs2D, FadingFrame fadingFrame = {});
    // Puts the object back where the shake found it and frees the motion (nothing when idle).
    void restore();

private:
    void shakeOnce(engine::World& world, float strength, bool objectIs2D);

    bool busy_ = false;
    bool posed_ = false;  // the start pose below is remembered
    engine::ObjectHandle target_;
    engine::Handle<engine::RectTransform> rect_;  // set when the object is laid out as UI
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 startAnchored_{0.0f};
    glm::vec3 startLocalPosition_{0.0f};  // put back as local values: exact, whatever the parent
    glm::quat startLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
