// The frame-rate label. See show_fsp.h.
#include "game/effects/show_fsp.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

// Shows a frame rate on a Text: onCreate falls back to the object's own Text when none is set, and
// onUpdate smooths the unscaled frame time before formatting it.
void showFSP::onCreate() {
    if (!fpsText) {
        if (engine::Text* own = gameObject().getComponent<engine::Text>()) fpsText = engine::Handle<engine::Text>(*own);
    }
}

void showFSP::formatLabel(float smoothedFrameTime, std::string& label) {
    char shown[32];
    // Written as a negated test so that NaN also lands here, which `<= 0` would let through.
    if (!(smoothedFrameTime > 0.0f)) {
        std::snprintf(shown, sizeof shown, "-- fps");
    } else {
        // A frame time of 0.016 s gives about 62.5, shown as "63 fps".
        std::snprintf(shown, sizeof shown, "%.0f fps", std::ceil(1.0 / static_cast<double>(smoothedFrameTime)));
    }
    label.assign(shown);  // within the label's capacity after the first frames: no allocation
}

void showFSP::onUpdate() {
    deltaTime += (world().time().unscaledDeltaTime - deltaTime) * 0.1f;
    if (engine::Text* label = fpsText.get()) formatLabel(deltaTime, label->text);
}

}  // namespace game
