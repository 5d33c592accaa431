// The window, input, UI and renderer of a run. See player_screen.h.
#include "app/screen/player_screen.h"

#include <stdexcept>
#include <string>

namespace app {

namespace {
// A null result stands for headless, so the code that uses the window checks the pointer first.
std::unique_ptr<engine::Window> openWindow(const std::optional<engine::WindowSettings>& settings) {
    if (!settings) return nullptr;
    try {
        return std::make_unique<engine::Window>(*settings);
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("cannot open a window: ") + failure.what());
    }
}
}  // namespace

// Members are built in the header's order, so input_ already exists when adapter_ and ui_ take
// references to it.
PlayerScreen::PlayerScreen(engine::World& world, const std::optional<engine::WindowSettings>& window,
                           glm::vec2 screenSize)
    : world_(world),
      window_(openWindow(window)),
      adapter_(input_.input()),
      ui_(world, &input_.input()),
      screenSize_(screenSize) {
    if (window_) {
        window_->attach(world);
        // The listener captures this, so the object must stay at one address; the deleted copy
        // operations also rule out moves.
        window_->setEventListener([this](const SDL_Event& event) { adapter_.handle(event); });
        adapter_.openControllers();
    }
    world.addSystem(&input_);
    world.addSystem(&ui_);
    followWindowSize();
}

// Members go in reverse order: the renderer first, while the UI draw list and the window it was
// given still exist.
PlayerScreen::~PlayerScreen() = default;

engine::Renderer& PlayerScreen::startRenderer(int quality) {
    try {
        renderer_ = std::make_unique<engine::Renderer>(world_, window_.get(), quality);
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("cannot start the renderer: ") + failure.what());
    }
    renderer_->addUiDrawList(&ui_.drawList());
    return *renderer_;
}

void PlayerScreen::followWindowSize() {
    // Both receive one size, so pointer positions and UI layout agree; headless keeps the
    // constructor's size.
    const glm::vec2 size = window_ ? glm::vec2(window_->size()) : screenSize_;
    ui_.setWindowSize(size);
    adapter_.setWindowSize(size);
}

}  // namespace app
