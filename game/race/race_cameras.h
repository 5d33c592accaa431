// The race's two camera holders as far as a motorcycle's set-up uses them: the start preview
// and the chase camera can be switched. Their views come with the race camera and the lights.
#pragma once

#include "engine/core/component.h"

namespace game {

class CameraPreview : public engine::Component {
public:
    static engine::Handle<CameraPreview> instance;
    bool previewing = false;
    void EnableCameraPreview() { previewing = true; }
    void DisableCameraPreview() { previewing = false; }
    void onCreate() override { instance = this; }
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
