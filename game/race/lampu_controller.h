// The start lights and the race alerts. The three lights are scene objects named "1", "2" and
// "3", turned green when lit (an image's colour with Lampu2D, else the renderer's material);
// the chime sounds once per light, and the rig hides itself 2 s after the third. Each alert
// shows its panel and hides the driving controls; a result alert's time-slip card is filled
// from the race's time slips as it shows (the player's, and the rival's 201 m).
//
// The race screen's copy of the lights (`startLightsDisplay`) is told each light as it comes
// and loses its lamps with the rig.
//
// The newest controller takes over: on creation it destroys an older one and survives scene
// loads itself.
#pragma once

#include "engine/core/component.h"
#include "game/ui/start_lights_display.h"

namespace game {

class LampuController : public engine::Component {
public:
    static engine::Handle<LampuController> instance;

    engine::ObjectHandle alertCuriStart, controlPlayer, alertMenang, alertKalah, AlertEngineBlow;
    engine::ObjectHandle TingSound;
    bool satuSudah = false, duaSudah = false, tigaSudah = false;
    bool Lampu2D = false;
    engine::Handle<StartLightsDisplay> startLightsDisplay;

    // What was shown, for headless races and tests.
    int lightsOn = 0;
    bool falseStartShown = false, winShown = false, defeatShown = false, engineBlowShown = false;

    void onCreate() override;
    void onDestroy() override;

    void TurnOnLampu(int countDown);
    void CuriStartDetected();
    void AlertMenang();
    void AlertKalah();
    void ShowAlertEngineBlow();

private:
    void CloseMe();
    void turnGreen(const char* name);
    void chime();
    void showAlert(const engine::ObjectHandle& alert);
};

}  // namespace game
