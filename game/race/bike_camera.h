// The race camera: it chases the player's motorcycle, widens its field of view with speed,
// switches to the fixed viewpoints the motorcycle carries, watches the rider while he lies on
// the road, and drives the dashboard. The on-screen driving buttons reach the player's
// BikeControl through it, and the start preview and the after-race scene switch it off and on.
//
// The scene gives the camera's object an engine::Camera; DisableCamera/EnableCamera switch that
// component (the following goes on). The first race camera registers as `instance` and
// survives scene loads; one created while it lives deactivates its own object. After each
// scene load the survivor takes the new scene's dashboard widgets.
//
// Assigning the motorcycle: set `target` to its root object, or leave it empty and the camera
// takes, every frame until it has one, the motorcycle tagged "playermotor" (the player's
// spawned template). It renders only while it is switched on and has a motorcycle to follow,
// so the survivor shows nothing in the lobby.
//
// The dashboard widgets are found by name when the camera is created: "Needle" and "Bar"
// (engine::Image: the needle turns about the screen's axis, the bar's local x scale is the
// boost reserve), "Speed" and "Gear" (engine::Text). A missing widget is simply not drawn.
//
// Keys, read every frame while there is a motorcycle: C next view, G set a fallen motorcycle
// back up (once per 2 s), R reload the scene, E the police lights.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/bike_control.h"

namespace game {

// The tag of the player's motorcycle (its template's root).
inline constexpr const char* kPlayerMotorTag = "playermotor";

// The dashboard's widgets.
struct BikeUIClass {
    engine::Handle<engine::Image> tachometerNeedle;  // "Needle"
    engine::Handle<engine::Image> barShiftGUI;       // "Bar"
    engine::Handle<engine::Text> speedText;          // "Speed"
    engine::Handle<engine::Text> GearText;           // "Gear"
};

class BikeCamera : public engine::Component {
public:
    static engine::Handle<BikeCamera> instance;

    engine::ObjectHandle target;        // the motorcycle followed (its root)
    engine::ObjectHandle BikerMan;      // its rider, from its settings
    float smooth = 0.3f;                // seconds: smoothing of the yaw follow
    float distance = 5.0f;              // the farthest the camera stays behind the pivot, m
    float height = 1.0f;                // the pivot above the motorcycle's origin, m
    float Angle = 20.0f;                // pitch of the chase view, degrees
    std::vector<engine::ObjectHandle> cameraSwitchView;  // fixed viewpoints, from its settings
    BikeUIClass BikeUI;
    engine::LayerMask lineOfSightMask = 0;  // layers that block the view; empty: nothing does
    float yVelocity = 0.0f;             // state of the yaw smoothing, degrees a second
    float xVelocity = 0.0f;             // reserved
    int Switch = 0;                     // 0 chase view; k >= 1 fixed viewpoint k - 1
    int gearst = 0;                     // the gear shown
    float thisAngle = -150.0f;          // the tachometer needle, degrees
    float restTime = 0.0f;              // cool-down of the G key, s
    engine::Handle<engine::RigidBody> targetBody;
    engine::Handle<RaceBike> bikeScript;  // the followed motorcycle's controller
    int PLValue = 0;                    // police lights 0 off, 1 on
    bool cameraOn = true;

    // Views.
    void ResetCamera() { Switch = 0; }
    void SetCameraToView1() { Switch = 1; }
    void SetCameraToView2() { Switch = 2; }
    void CameraSwitch();  // the next view, back to the chase view after the last viewpoint
    // Sets a motorcycle that lies badly back on its wheels: a kick up, upright along the
    // camera's heading. Not again within 2 s.
    void RestBike();
    void PoliceLightSwitch();
    void ShowBikeUI();
    void DisableCamera();
    void EnableCamera();

    // Forwarding to the followed motorcycle's controller; without one they throw (the
    // engine's guard reports the caller) and change nothing.
    void GasMotor() { followed().GasMotor(); }
    void UnGasMotor() { followed().UnGasMotor(); }
    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount) { followed().accelBack = amount; }
    void BikeSteer(float amount) { followed().BikeSteer(amount); }
    void Steer(float val) { followed().Steer(val); }
    void BikeHandBrake(bool on) { followed().brake = on; }
    void BikeShift(bool on) { followed().shift = on; }
    void GearUp() { followed().ShiftUp(); }
    void GearDown() { followed().ShiftDown(); }
    void Fire() { followed().Fire(); }
    void StopFire() { followed().StopFire(); }

    // The field of view at a speed: 60 degrees standing, +1 per 10 units, at most 90.
    static float fieldOfViewAt(float speed);

    void onCreate() override;
    void onStart() override;
    // After the motorcycle's own frame work, so the view shows where it ended up.
    void onLateUpdate() override;
    void onDestroy() override;

private:
    BikeControl& followed();
    bool findTarget();
    void readTarget();
    void adoptTarget();
    void findDashboard();
    void hideGearControls();
    void syncRendering();
    void watchRider();
    void chase(const engine::GameObject& motorcycle, float dt);
    void fixedView(const engine::GameObject& view, float dt);

    engine::ObjectHandle adopted_;  // the motorcycle whose settings were last taken
};

}  // namespace game
