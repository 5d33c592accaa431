// The start lights on the race screen: three small lamps near the top middle that follow the
// start lights of the strip (dark, then green as each one comes), and a big "GO!" in the middle
// for a moment at the third. The light controller tells it what is lit and hides the lamps when
// it hides its rig; this display only shows.
//
// Its lamps are "startLamp1".."startLamp3" under "startLights", the word is "startGo": not
// "1".."3", which name the strip's own lamps.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace engine {
class World;
}

namespace game {

class StartLightsDisplay : public engine::Component {
public:
    static constexpr glm::vec4 kDark{0.16f, 0.17f, 0.16f, 1.0f};
    static constexpr glm::vec4 kGreen{0.1f, 1.0f, 0.25f, 1.0f};

    std::array<engine::Handle<engine::Image>, 3> lamps;
    engine::ObjectHandle go;          // "startGo", hidden until the third light
    float goSeconds = 1.0f;           // game time the word stays up

    // `lit` lights from the first on are green, the rest dark (above 3 counts as 3). The first
    // call with all three lit shows "GO!"; it never comes back after that.
    void showLights(int lit);
    // The lamps go (the word, if still up, stays for its moment).
    void hideLamps();

    int lightsShown() const { return shown_; }
    bool goShowing() const;

private:
    int shown_ = 0;
    bool wentGreen_ = false;
};

// Builds the display under the race screen's canvas. Build it before the alerts, so an alert
// shown at the same moment (a false start) stays on top of "GO!".
StartLightsDisplay& buildStartLightsDisplay(engine::World& world, engine::GameObject& canvas);

}  // namespace game
