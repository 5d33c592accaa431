// The screen tools. See screen_tools.h.
#include "game/effects/screen_tools.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/env.h"
#include "game/effects/hidden_in_screenshots.h"
#include "game/effects/sc_screen_api.h"
#include "game/effects/show_fsp.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

constexpr int kToolsSortOrder = 100;  // over every scene's canvas
constexpr glm::vec4 kLabelColour{1.0f, 1.0f, 0.6f, 1.0f};

// The outermost object of `object`'s tree.
engine::GameObject& rootOf(engine::GameObject& object) {
    return object.transform().root().gameObject();
}

}  // namespace

engine::ObjectHandle sceneUiLayer(const engine::World& world, const engine::GameObject* except) {
    // The marked layer may be hidden when the scene loads (the lobby under its sign-up panel).
    for (engine::GameObject* root : world.rootObjects()) {
        const auto markers = root->getComponentsInChildren<HiddenInScreenshots>(true);
        if (!markers.empty()) return engine::ObjectHandle(markers.front()->gameObject());
    }
    const engine::Canvas* topmost = nullptr;
    for (const engine::Canvas* canvas : world.findComponents<engine::Canvas>()) {
        if (except != nullptr && &rootOf(canvas->gameObject()) == except) continue;
        if (!canvas->isActiveAndEnabled()) continue;
        if (topmost == nullptr || canvas->sortOrder > topmost->sortOrder) topmost = canvas;
    }
    return topmost != nullptr ? engine::ObjectHandle(rootOf(topmost->gameObject())) : engine::ObjectHandle();
}

std::optional<std::string> picturesFolderSetting() { return Env::setting("GASPOL_PICTURES_DIR", "pictures_dir"); }

void ScreenKeys::onCreate() {
    world().addSceneLoadedListener([this](int) { pickUiLayer(); }, engine::Handle<engine::Component>(*this));
}

void ScreenKeys::pickUiLayer() {
    if (SC_ScreenAPI* shots = screenshots.get()) shots->canvasUI = sceneUiLayer(world(), &gameObject());
}

void ScreenKeys::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr) return;
    if (input->keyPressed(engine::Key::F12)) {
        if (SC_ScreenAPI* shots = screenshots.get()) {
            if (!shots->canvasUI) pickUiLayer();  // the first scene loaded before the tools existed
            shots->TakeScreenShot();
        }
    }
    if (input->keyPressed(engine::Key::F3)) {
        if (engine::GameObject* label = fpsLabel.get()) label->setActive(!label->activeSelf());
    }
}

engine::GameObject& createScreenTools(engine::World& world) {
    engine::World::BuildScope scope(world);
    engine::GameObject& tools = world.createObject("ScreenTools");
    world.keepAcrossScenes(tools);
    tools.addComponent<engine::Canvas>().sortOrder = kToolsSortOrder;

    engine::GameObject& fps = ui::placed(world, "fpsText", tools, {1.0f, 0.0f}, {-90.0f, 20.0f}, {160.0f, 36.0f});
    engine::Text& fpsLine = fps.addComponent<engine::Text>();
    fpsLine.fontSize = 24.0f;
    fpsLine.colour = kLabelColour;
    fpsLine.horizontal = engine::HorizontalAlign::Right;
    fpsLine.text.reserve(32);  // the label is rewritten every frame
    fps.addComponent<showFSP>().fpsText = engine::Handle<engine::Text>(fpsLine);
    fps.setActive(false);

    engine::GameObject& status =
        ui::placed(world, "ScreenshotStatus", tools, {0.5f, 1.0f}, {0.0f, -130.0f}, {1200.0f, 40.0f});
    engine::Text& statusLine = status.addComponent<engine::Text>();
    statusLine.fontSize = 22.0f;
    statusLine.colour = kLabelColour;
    statusLine.horizontal = engine::HorizontalAlign::Centre;

    auto& shots = tools.addComponent<SC_ScreenAPI>();
    shots.statusText = engine::Handle<engine::Text>(statusLine);
    shots.alsoHidden = {engine::ObjectHandle(fps), engine::ObjectHandle(status)};
    auto& keys = tools.addComponent<ScreenKeys>();
    keys.screenshots = engine::Handle<SC_ScreenAPI>(shots);
    keys.fpsLabel = engine::ObjectHandle(fps);
    return tools;
}

}  // namespace game
