// The screen tools every scene has, on one object kept across scene loads ("ScreenTools"):
// F12 takes a screenshot (SC_ScreenAPI) into the gallery, F3 shows or hides the frame-rate
// label (showFSP, top right), and a status line at the bottom says where a screenshot went.
//
// Right before each shot (F12 or `takeScreenshot`) the layers to hide are picked: `canvasUI` is
// the object marked HiddenInScreenshots when the scene marks one (the lobby's menu), else the
// root of its topmost canvas; every other canvas showing then (a banner, a second HUD) is
// hidden with it, except the marked layer's own canvas (it paints the backdrop).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class SC_ScreenAPI;

class ScreenKeys : public engine::Component {
public:
    engine::Handle<SC_ScreenAPI> screenshots;
    engine::ObjectHandle fpsLabel;  // the frame-rate label's object, shown by F3
    std::vector<engine::ObjectHandle> ownLabels;  // the tools' labels, hidden in every shot

    void onUpdate() override;
    // Picks the layers to hide and takes the shot.
    void takeScreenshot();
};

// The tools' object, made once for the run (its labels hidden until asked for).
engine::GameObject& createScreenTools(engine::World& world);
// The scene's UI layers for a screenshot, as ScreenKeys picks them, `canvasUI` first; empty
// when it has none. `tools`: the screen tools' own object, left out.
std::vector<engine::ObjectHandle> sceneUiLayers(const engine::World& world, const engine::GameObject* tools = nullptr);
// Where the desktop gallery keeps its albums when a setting says so: GASPOL_PICTURES_DIR, else
// the settings file's "pictures_dir"; nothing: the user's pictures folder.
std::optional<std::string> picturesFolderSetting();

}  // namespace game
