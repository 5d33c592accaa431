// The screen tools. See screen_tools.h.
#include "game/effects/screen_tools.h"

#include <algorithm>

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

// Builds the object that carries the screenshot and frame-rate tools, and decides which parts of a
// scene's UI a screenshot leaves out. createScreenTools wires the labels, the SC_ScreenAPI and the
// ScreenKeys together on one kept object. ScreenKeys then polls the keyboard each frame and, for a
// shot, asks sceneUiLayers for the current layers, copies them into the SC_ScreenAPI and starts
// it. The layers are picked afresh for each shot because the tools outlive the scenes they
// photograph.
constexpr int kToolsSortOrder = 100;  // over every scene's canvas
constexpr glm::vec4 kLabelColour{1.0f, 1.0f, 0.6f, 1.0f};

// The outermost object of `object`'s tree.
engine::GameObject& rootOf(engine::GameObject& object) {
    return object.transform().root().gameObject();
}

}  // namespace

// Works in two passes: find a marked layer, then gather the enabled canvases outside the tools and
// outside the marked layer's tree. With no marker and canvases of sort order 0 and 5 under
// separate roots, the result is the root of 5, then the root of 0.
std::vector<engine::ObjectHandle> sceneUiLayers(const engine::World& world, const engine::GameObject* tools) {
    // The marked layer may be hidden at the time (a sub-menu of the lobby is open).
    engine::GameObject* marked = nullptr;
    for (engine::GameObject* root : world.rootObjects()) {
        if (root == tools) continue;
        const auto markers = root->getComponentsInChildren<HiddenInScreenshots>(true);
        if (!markers.empty()) {
            marked = &markers.front()->gameObject();
            break;
        }
    }
    // The marked layer's whole tree is skipped below, so that only the layer itself is hidden and
    // the canvas above it goes on painting the backdrop.
    const engine::GameObject* backdrop = marked != nullptr ? &rootOf(*marked) : nullptr;
    std::vector<const engine::Canvas*> showing;
    for (const engine::Canvas* canvas : world.findComponents<engine::Canvas>()) {
        const engine::GameObject& root = rootOf(canvas->gameObject());
        if (&root == tools || &root == backdrop || !canvas->isActiveAndEnabled()) continue;
        showing.push_back(canvas);
    }
    std::vector<engine::ObjectHandle> layers;
    if (marked != nullptr) {
        layers.emplace_back(*marked);
    } else if (!showing.empty()) {
        // Among equal sort orders max_element returns the first, so the canvas found earlier wins.
        const auto topmost = std::max_element(showing.begin(), showing.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
            return a->sortOrder < b->sortOrder;
        });
        layers.emplace_back(rootOf((*topmost)->gameObject()));
    }
    for (const engine::Canvas* canvas : showing) {
        const engine::ObjectHandle root(rootOf(canvas->gameObject()));
        // Several canvases can share a root, and the topmost one's root is already in the list. A
        // repeated entry would upset the restoring of layers after the shot, which expects each
        // one once.
        if (std::find(layers.begin(), layers.end(), root) == layers.end()) layers.push_back(root);
    }
    return layers;
}

std::optional<std::string> picturesFolderSetting() { return Env::setting("GASPOL_PICTURES_DIR", "pictures_dir"); }

void ScreenKeys::takeScreenshot() {
    SC_ScreenAPI* shots = screenshots.get();
    // While a shot runs the scene's layers are hidden, so picking them now would give a wrong
    // list.
    if (shots == nullptr || shots->takingShot()) return;
    // The tools' own object is left out because the SC_ScreenAPI taking the shot sits on it; its
    // labels are hidden one by one through ownLabels instead.
    std::vector<engine::ObjectHandle> layers = sceneUiLayers(world(), &gameObject());
    shots->canvasUI = layers.empty() ? engine::ObjectHandle() : layers.front();
    // Assigning replaces the previous shot's list, so layers of an earlier scene do not pile up.
    shots->alsoHidden = ownLabels;
    // The first layer already went to canvasUI. Layers A, B, C with the two labels give fps,
    // status, B, C; the size check keeps begin() + 1 from being formed on an empty list.
    shots->alsoHidden.insert(shots->alsoHidden.end(), layers.size() > 1 ? layers.begin() + 1 : layers.end(), layers.end());
    shots->TakeScreenShot();
}

void ScreenKeys::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr) return;
    if (input->keyPressed(engine::Key::F12)) takeScreenshot();
    if (input->keyPressed(engine::Key::F3)) {
        if (engine::GameObject* label = fpsLabel.get()) label->setActive(!label->activeSelf());
    }
}

// Each call builds a new object that is kept across scene loads, so calling this once per scene
// would stack up tools that all answer the same keys.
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
    // The label starts hidden and F3 flips it; a shot records that state and puts it back.
    fps.setActive(false);

    engine::GameObject& status =
        ui::placed(world, "ScreenshotStatus", tools, {0.5f, 1.0f}, {0.0f, -130.0f}, {1200.0f, 40.0f});
    engine::Text& statusLine = status.addComponent<engine::Text>();
    statusLine.fontSize = 22.0f;
    statusLine.colour = kLabelColour;
    statusLine.horizontal = engine::HorizontalAlign::Centre;

    auto& shots = tools.addComponent<SC_ScreenAPI>();
    shots.statusText = engine::Handle<engine::Text>(statusLine);
    auto& keys = tools.addComponent<ScreenKeys>();
    // Both labels are children of the tools, which sceneUiLayers skips, so without this list they
    // would appear in the picture.
    keys.ownLabels = {engine::ObjectHandle(fps), engine::ObjectHandle(status)};
    keys.screenshots = engine::Handle<SC_ScreenAPI>(shots);
    keys.fpsLabel = engine::ObjectHandle(fps);
    return tools;
}

}  // namespace game
