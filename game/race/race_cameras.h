// The race's two cameras as a motorcycle's set-up and the race rules switch them: the start
// preview (here) and the race camera (bike_camera.h), which take turns on the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/race/bike_camera.h"

namespace game {

class CameraPreview : public engine::Component {
public:
    static engine::Handle<CameraPreview> instance;
    engine::ObjectHandle camera;  // the preview camera's object
    bool previewing = false;
    void EnableCameraPreview() {
        previewing = true;
        if (engine::GameObject* view = camera.get()) view->setActive(true);
    }
    void DisableCameraPreview() {
        previewing = false;
        if (engine::GameObject* view = camera.get()) view->setActive(false);
    }
    // The first preview registers; later ones do not replace it.
    void onCreate() override {
        if (instance.empty()) instance = this;
    }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }
};

}  // namespace game
