// The lobby's camera button. See screenshot_button.h.
#include "game/content/screenshot_button.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/content/lobby_widgets.h"
#include "game/effects/hidden_in_screenshots.h"
#include "game/effects/screen_tools.h"
#include "game/ui/widget_kit.h"

namespace game {

using engine::GameObject;

// Puts a camera-shaped button on the lobby panel and wires its click to the screen tools. The
// button is a child of the panel that gets the hiding component, so it goes out of the picture
// together with the rest of the panel.
void addScreenshotButton(engine::World& world, GameObject& lobbyPanel) {
    lobbyPanel.addComponent<HiddenInScreenshots>();
    GameObject& button = lobby_widgets::card(world, "Screenshot", lobbyPanel, {1.0f, 0.0f}, {-290.0f, 56.0f},
                                             {96.0f, 64.0f}, {0.1f, 0.1f, 0.2f, 0.9f});  // left of SETTINGS
    // A camera: a body, its viewfinder bump and a lens.
    auto shape = [&](const char* name, glm::vec2 offset, glm::vec2 size, const engine::UiImage& sprite,
                     glm::vec4 colour) {
        GameObject& part = ui::placed(world, name, button, {0.5f, 0.5f}, offset, size);
        auto& face = part.addComponent<engine::Image>();
        face.sprite = &sprite;
        face.colour = colour;
        face.raycastTarget = false;  // the button takes the click
    };
    const glm::vec4 kBody{0.85f, 0.85f, 0.9f, 1.0f};
    // Later parts draw over earlier ones, so the order matters. The bump reaches down to -14 and
    // the body starts at -16, so they overlap by 2 and read as one outline.
    shape("ScreenshotBump", {-12.0f, -20.0f}, {22.0f, 12.0f}, ui::roundedSprite(), kBody);
    shape("ScreenshotBody", {0.0f, 4.0f}, {62.0f, 40.0f}, ui::roundedSprite(), kBody);
    shape("ScreenshotLens", {0.0f, 4.0f}, {28.0f, 28.0f}, ui::discSprite(), {0.1f, 0.1f, 0.2f, 1.0f});
    shape("ScreenshotGlass", {0.0f, 4.0f}, {14.0f, 14.0f}, ui::discSprite(), lobby_widgets::kAccent);
    auto& press = button.addComponent<engine::Button>();
    // The click comes after this function has returned, so the handler keeps its own pointer; the
    // world must outlive the button.
    engine::World* in = &world;
    press.onClick.add([in] {
        // Looked up at each click, so the tools may be created after the button. Without them the
        // click does nothing.
        GameObject* tools = in->find("ScreenTools").get();
        if (ScreenKeys* keys = tools != nullptr ? tools->getComponent<ScreenKeys>() : nullptr) keys->takeScreenshot();
    });
}

}  // namespace game
