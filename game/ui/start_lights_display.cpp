// The race screen's start lights. See start_lights_display.h.
#include "game/ui/start_lights_display.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/widget_kit.h"

namespace game {

void StartLightsDisplay::showLights(int lit) {
    // Keeps the count within 0 to 3, so a negative `lit` darkens all lamps.
    shown_ = std::clamp(lit, 0, 3);
    for (int i = 0; i < 3; ++i) {
        // With two lit, lamps 0 and 1 turn green and lamp 2 dark. Every call repaints all three,
        // so the count may also go down.
        if (engine::Image* lamp = lamps[static_cast<std::size_t>(i)].get()) lamp->colour = i < shown_ ? kGreen : kDark;
    }
    // `wentGreen_` is never reset, so later calls still colour the lamps but stop here.
    if (shown_ < 3 || wentGreen_) return;
    wentGreen_ = true;
    if (engine::GameObject* word = go.get()) word->setActive(true);
    invoke("HideGo", goSeconds, [this] {
        // The handle is resolved again because the word may be gone by the time the delay ends.
        if (engine::GameObject* word = go.get()) word->setActive(false);
    });
}

void StartLightsDisplay::hideLamps() {
    gameObject().setActive(false);  // this component sits on the lamps' panel
}

// Reads the word's own active flag, so a hidden canvas above it does not count.
bool StartLightsDisplay::goShowing() const {
    const engine::GameObject* word = go.get();
    return word != nullptr && word->activeSelf();
}

StartLightsDisplay& buildStartLightsDisplay(engine::World& world, engine::GameObject& canvas) {
    constexpr float kLamp = 34.0f, kGap = 12.0f;
    // Three lamps with a gap around each make 3 * 34 + 4 * 12 = 150 wide, and 34 + 2 * 12 = 58
    // tall.
    engine::GameObject& panel = ui::placed(world, "startLights", canvas, {0.5f, 0.0f}, {0.0f, 22.0f},
                                   {3.0f * kLamp + 4.0f * kGap, kLamp + 2.0f * kGap});
    auto& back = panel.addComponent<engine::Image>();
    back.sprite = &ui::roundedSprite();
    back.colour = {0.03f, 0.03f, 0.05f, 0.85f};
    auto& display = panel.addComponent<StartLightsDisplay>();
    for (int i = 0; i < 3; ++i) {
        // Gives -46, 0 and 46. The outer lamps end at 46 + 17 = 63 of the half width 75, which
        // leaves the same gap of 12 at the edges.
        const float x = (static_cast<float>(i) - 1.0f) * (kLamp + kGap);
        engine::GameObject& lamp = ui::placed(world, "startLamp" + std::to_string(i + 1), panel, {0.5f, 0.5f}, {x, 0.0f},
                                      {kLamp, kLamp});
        auto& face = lamp.addComponent<engine::Image>();
        face.sprite = &ui::discSprite();
        face.colour = StartLightsDisplay::kDark;
        display.lamps[static_cast<std::size_t>(i)] = engine::Handle<engine::Image>(&face);
    }

    // The word sits on the canvas, not under the lamps: it outlives them by a moment.
    engine::GameObject& word = ui::placed(world, "startGo", canvas, {0.5f, 0.4f}, {0.0f, 0.0f}, {600.0f, 200.0f});
    ui::caption(world, word, "startGoText", "GO!", 160.0f, StartLightsDisplay::kGreen);
    word.setActive(false);
    // showLights and goShowing reach the word only through this handle.
    display.go = engine::ObjectHandle(word);
    return display;
}

}  // namespace game
