// The loading spinner. See loading_spinner.h.
#include "game/ui/loading_spinner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {
// Builds a ring of disc images and animates it through their alpha alone; the dots themselves
// never move. addLoadingSpinner() places the dots and stores their handles in ring order. Each
// update turns real time into a lead position with leadAt(), and brightness() gives each dot its
// share of the alpha by how far it trails the lead. The order in `dots` must match the placement
// angles, or the light would jump about.
constexpr float kDimmest = 0.15f;  // the dot just ahead of the lead, so the ring stays visible
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

// Whole turns are dropped in double precision before narrowing, so the motion stays smooth after a
// long run. At one turn per second, 2.25 s leaves 0.25 of a turn, which is position 2.
float LoadingSpinner::leadAt(double seconds) const {
    const double turns = seconds * static_cast<double>(turnsPerSecond);
    return static_cast<float>((turns - std::floor(turns)) * kDots);
}

// A dot ahead of the lead counts as nearly a full ring behind it. With the lead at 2, dot 1 gets
// 0.875; dot 3 is -1 behind, wraps to 7 and gets 0.125, raised to kDimmest.
float LoadingSpinner::brightness(int index, float lead) {
    float behind = lead - static_cast<float>(index);
    if (behind < 0.0f) behind += static_cast<float>(kDots);
    return std::max(kDimmest, 1.0f - behind / static_cast<float>(kDots));
}

void LoadingSpinner::onUpdate() {
    const float lead = leadAt(world().time().realtimeSinceStartup);
    for (int i = 0; i < kDots; ++i) {
        // Empty handles are skipped, so an update before the dots are placed does no harm.
        if (engine::Image* dot = dots[static_cast<std::size_t>(i)].get()) {
            dot->colour = {colour.r, colour.g, colour.b, colour.a * brightness(i, lead)};
        }
    }
}

LoadingSpinner& addLoadingSpinner(engine::World& world, engine::GameObject& parent, const std::string& name,
                                  glm::vec2 anchor, glm::vec2 offset, float diameter, glm::vec4 colour) {
    engine::GameObject& ring = ui::placed(world, name, parent, anchor, offset, {diameter, diameter});
    auto& spinner = ring.addComponent<LoadingSpinner>();
    spinner.colour = colour;
    const float dotSize = diameter * 0.22f;
    // Puts the dots' outer edges on the diameter: for 100, dots of 22 sit at radius 39, and 39 +
    // 11 = 50.
    const float radius = (diameter - dotSize) * 0.5f;
    for (int i = 0; i < LoadingSpinner::kDots; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / LoadingSpinner::kDots;
        // Sine for x and negated cosine for y make the index run clockwise: i = 2 lands at the
        // right.
        const glm::vec2 at{radius * std::sin(angle), -radius * std::cos(angle)};  // y down: 0 is the top
        engine::GameObject& dot =
            ui::placed(world, name + "Dot" + std::to_string(i), ring, {0.5f, 0.5f}, at, {dotSize, dotSize});
        auto& face = dot.addComponent<engine::Image>();
        face.sprite = &ui::discSprite();
        face.raycastTarget = false;
        spinner.dots[static_cast<std::size_t>(i)] = engine::Handle<engine::Image>(face);
    }
    return spinner;
}

}  // namespace game
