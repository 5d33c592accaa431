// What a player sees and touches in a run: an optional window, the input it feeds and the UI
// that reads that input, then (when asked) the renderer that draws the world and the UI.
//
// Construction adds, in this order: the window (first, so its events are there for every later
// system), the input system, the UI system. The caller adds its own systems after these (the
// game: physics, web, sound; the window race: sound) and starts the renderer last.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_adapter.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace app {

class PlayerScreen {
public:
    // Without window settings there is no window (headless); the UI still runs on a virtual
    // screen of `screenSize`. Throws std::runtime_error "cannot open a window: ..." when the
    // window does not open.
    PlayerScreen(engine::World& world, const std::optional<engine::WindowSettings>& window,
                 glm::vec2 screenSize = {1280.0f, 720.0f});
    ~PlayerScreen();
    PlayerScreen(const PlayerScreen&) = delete;
    PlayerScreen& operator=(const PlayerScreen&) = delete;

    // The renderer on the window (or offscreen without one), drawing the UI too. Throws
    // std::runtime_error "cannot start the renderer: ..." when it cannot start.
    engine::Renderer& startRenderer(int quality);

    // Once a frame: the UI and the pointer follow the window's size.
    void followWindowSize();
    bool closeRequested() const { return window_ && window_->closeRequested(); }

    engine::Window* window() const { return window_.get(); }
    engine::Renderer* renderer() const { return renderer_.get(); }
    engine::UiSystem& ui() { return ui_; }
    engine::InputSystem& input() { return input_; }

private:
    engine::World& world_;
    std::unique_ptr<engine::Window> window_;
    engine::InputSystem input_;
    engine::SdlInputAdapter adapter_;
    engine::UiSystem ui_;
    glm::vec2 screenSize_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace app
