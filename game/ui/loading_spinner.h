// The loading panels' sign of life: a ring of dots where a bright dot runs round and the ones
// behind it fade, moved every frame by real time (a paused game still shows it turning; a
// headless run turns it the same way every time).
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class LoadingSpinner : public engine::Component {
public:
    static constexpr int kDots = 8;

    std::array<engine::Handle<engine::Image>, kDots> dots;  // clockwise from the top
    glm::vec4 colour{1.0f};
    float turnsPerSecond = 1.0f;

    // The lead dot's place round the ring (0..kDots) at `seconds`.
    float leadAt(double seconds) const;
    // How bright dot `index` is with the lead at `lead`: 1 at the lead, fading behind it.
    static float brightness(int index, float lead);

    void onEnable() override { onUpdate(); }
    void onUpdate() override;
};

// A spinner of `diameter` reference units under `parent`, centred at `anchor` + `offset`.
LoadingSpinner& addLoadingSpinner(engine::World& world, engine::GameObject& parent, const std::string& name,
                                  glm::vec2 anchor, glm::vec2 offset, float diameter, glm::vec4 colour);

}  // namespace game
