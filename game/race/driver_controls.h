// The race scene's on-screen driving controls.
//
// ClickExample sits on each driving button (beside its engine::Button) and acts by the
// button object's name, exactly as written: "Accel" (throttle while held), "Brake" (brake,
// or reverse from a standstill in gear 0, while held), "HandBrake", "GearUp", "GearDown",
// "Right" and "Left" (steering target while held; the last press or release wins), "fire".
// It reaches the player's BikeControl through the race camera (BikeCamera::instance); without
// one the press fails, is logged by the button, and changes nothing.
//
// ManualGearHandler shakes the gear-up button; audioButton plays the throttle sound;
// ButtonInGameHandler is the in-race back button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace game {

class ClickExample : public engine::Component {
public:
    // Attaches to the engine::Button on this object (none: the object is no button, nothing).
    void onCreate() override;
    void onDestroy() override;

    // What the button's pointer-down and pointer-up do, by this object's name.
    void OnPointerDown();
    void OnPointerUp();
    void TaskOnClick();

private:
    engine::ListenerId downListener_ = 0;
    engine::ListenerId upListener_ = 0;
};

class ManualGearHandler : public engine::Component {
public:
    static engine::Handle<ManualGearHandler> instance;

    engine::Handle<engine::Image> img;
    int width = 100;
    int height = 100;
    bool bigger = true;
    float speed = 300.0f;
    int increment = 1;
    engine::ObjectHandle gearUp;
    engine::ObjectHandle gearDown;
    engine::ObjectHandle nitro;
    bool shaking = false;  // a shake is running

    // Shakes the gear-up button fully for 3 s, then fades the shake out over 3 s. Ignored
    // while a shake runs.
    void ShakeGearUP();

    // The first handler registers; later ones do not replace it.
    void onCreate() override;
    // A shake cut short (this object deactivated) puts the button back where it was.
    void onDisable() override;
    void onDestroy() override;

private:
    // Shakes `object` by up to 0.1 m and 10 degrees (about the screen's axis when `objectIs2D`,
    // else about (1, 1, 1)) until `decreasePoint` seconds (at most `shakeDuration`), then
    // fades out over `decreasePoint` seconds, and restores the object.
    void shakeObject(engine::ObjectHandle object, float shakeDuration, float decreasePoint, bool objectIs2D);
    engine::Routine shake(engine::ObjectHandle object, float totalShakeDuration, float decreasePoint, bool objectIs2D);
    void jiggle(engine::Transform& moved, float amplitude, float maxAngle, bool objectIs2D);
    void restoreShaken();

    engine::ObjectHandle shaken_;  // the object being shaken and its pose before the shake
    glm::vec3 shakenPosition_{0.0f};
    glm::quat shakenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool shakeUnderWay_ = false;
};

class audioButton : public engine::Component {
public:
    engine::Handle<engine::AudioSource> soundGas;
    std::vector<engine::Handle<engine::AudioSource>> UIAudio;

    void PlaySoundGas();
};

class ButtonInGameHandler : public engine::Component {
public:
    // Runs after the way back to the lobby has been taken: a windowed race set up for one race
    // ends the program here. Empty by default.
    static std::function<void()> onBackToLobby;

    // Leaves the race: the room manager goes, the lobby (scene 0) loads. No coins move; the
    // entry stake stays taken.
    void BackToLobby();
};

}  // namespace game
