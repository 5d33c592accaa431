// The race's two camera holders as far as a motorcycle's set-up uses them: the start preview
// and the chase camera can be switched. Their views come with the race camera and the lights.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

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

class BikeCamera : public engine::Component {
public:
    static engine::Handle<BikeCamera> instance;
    bool cameraOn = true;
    void DisableCamera() { cameraOn = false; }
    void EnableCamera() { cameraOn = true; }
    void onCreate() override { instance = this; }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }
};

}  // namespace game
