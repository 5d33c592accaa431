// A shaker: shakes one scene object for a while and puts it back exactly where it was.
//
// The motion (shake_motion.h): a full phase for `decreasePoint` seconds, then a fading one of
// the same length. A shaker runs one shake at a time: a shake asked for while one runs is
// refused, so a burst of requests shakes once. The shake is a routine owned by the shaker; when
// the shaker is disabled or destroyed mid-shake the object goes back to its start and the
// shaker is free again. The random draws come from the world's seeded generator.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "game/ui/shake_motion.h"

namespace game {

class ShakeObject : public engine::Component {
public:
    // Objects `ShakeMe(index)` can shake (set in the scene layout).
    std::vector<engine::ObjectHandle> ObjectToShake;
    // Layout values of a grow effect this shaker never had; carried, never read.
    engine::Handle<engine::Image> img;
    int width = 100;
    int height = 100;
    bool bigger = true;
    float speed = 300.0f;
    int increment = 1;

    // The durations every caller in the game uses.
    static constexpr float kTotalShakeDuration = 15.0f;
    static constexpr float kDecreasePoint = 3.0f;

    // Shakes ObjectToShake[index] (15 s, 3 s, flat); an index outside the list does nothing.
    void ShakeMe(int index);
    // Shakes `go` (15 s, 3 s, flat).
    void ShakeMe(const engine::ObjectHandle& go);
    // Starts a shake of `objectToShake` unless one runs on this shaker; true when it started.
    // `objectIs2D` keeps the depth and turns about the view axis only (UI and flat panels).
    bool shakeObject(const engine::ObjectHandle& objectToShake, float shakeDuration, float decreasePoint,
                     bool objectIs2D);
    // A shake runs on this shaker.
    bool isShaking() const { return motion_.busy(); }

    void onDisable() override { motion_.restore(); }

private:
    ShakeMotion motion_;
};

}  // namespace game
