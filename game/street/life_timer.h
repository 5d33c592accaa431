// A small display of the real time since the application started, in seconds with two
// decimals; a debugging aid a scene may carry.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

class LifeTimer : public engine::Component {
public:
    float updateInterval = 0.5f;  // not read
    double lastInterval = 0.0;    // not read
    int frames = 0;               // not read
    float fps = 0.0f;             // not read
    engine::Handle<engine::Text> info;
    std::string shown;

    void onUpdate() override;
};

}  // namespace game
