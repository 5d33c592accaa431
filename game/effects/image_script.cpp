// The cooldown image. See image_script.h.
#include "game/effects/image_script.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

// Drains an image's fill while a cooldown runs, resolving the image's handle each frame so that a
// missing image just skips the frame.
void ImageScript::onCreate() {
    if (!cooldown) {
        if (engine::Image* own = gameObject().getComponent<engine::Image>()) cooldown = engine::Handle<engine::Image>(*own);
    }
}

void ImageScript::onUpdate() {
    if (!coolingDown) return;
    engine::Image* image = cooldown.get();
    if (image == nullptr) return;
    // With a waitTime of 30, a frame of 0.03 seconds takes 0.001 off the fill.
    const float drop = waitTime > 0.0f ? world().time().deltaTime / waitTime : 1.0f;
    image->fillAmount = std::clamp(image->fillAmount - drop, 0.0f, 1.0f);
}

}  // namespace game
