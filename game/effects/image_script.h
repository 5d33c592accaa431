// A cooldown image: while `coolingDown` is set, the image's fill drops by frame time /
// `waitTime` each frame, so a full image empties in `waitTime` seconds of game time; the fill
// stays within 0..1. A `waitTime` of 0 or less empties it at once (no division by 0).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace game {

class ImageScript : public engine::Component {
public:
    engine::Handle<engine::Image> cooldown;  // the object's own Image unless set
    bool coolingDown = false;                // set in the layout
    float waitTime = 30.0f;                  // seconds to empty

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
