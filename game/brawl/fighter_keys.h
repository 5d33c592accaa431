// The player fighter's strike keys: J punches, K kicks (the on-screen buttons do the same).
#pragma once

#include "engine/core/component.h"
#include "engine/input/key.h"

namespace game {

class FighterKeys : public engine::Component {
public:
    engine::Key punchKey = engine::Key::J;
    engine::Key kickKey = engine::Key::K;
    void onUpdate() override;
};

}  // namespace game
