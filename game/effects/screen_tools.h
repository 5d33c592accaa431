// The screen tools every scene has, on one object kept across scene loads ("ScreenTools"):
// F12 takes a screenshot (SC_ScreenAPI) into the gallery, F3 shows or hides the frame-rate
// label (showFSP, top right), and a status line at the bottom says where a screenshot went.
//
// After every scene load the screenshot's `canvasUI` is the scene's UI layer: the object
// marked HiddenInScreenshots when the scene marks one, else the root of its topmost canvas.
#pragma once

#include <optional>
#include <string>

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

    void onCreate() override;
    void onUpdate() override;
    void pickUiLayer();
};

// The tools' object, made once for the run (its labels hidden until asked for).
engine::GameObject& createScreenTools(engine::World& world);
// The scene's UI layer for screenshots, as ScreenKeys picks it; empty when it has none.
engine::ObjectHandle sceneUiLayer(const engine::World& world, const engine::GameObject* except = nullptr);
// Where the desktop gallery keeps its albums when a setting says so: GASPOL_PICTURES_DIR, else
// the settings file's "pictures_dir"; nothing: the user's pictures folder.
std::optional<std::string> picturesFolderSetting();

}  // namespace game
