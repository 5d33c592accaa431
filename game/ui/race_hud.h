// The race screen over the 3D view: the driving panel ("controlPlayer" with the buttons
// "Left", "Right", "Brake", "HandBrake", "GearUp", "GearDown", "Accel", "fire"), the dashboard (a
// tachometer dial with "Needle", the boost bar "Bar", "Speed" and "Gear"), the alerts
// ("alertCuriStart", "alertMenang" with the stake "coinTaruhan", "alertKalah",
// "AlertEngineBlow", hidden until shown; the win and defeat alerts carry the time-slip card
// "timeSlip"), the start lights "startLights" with "GO!" (start_lights_display.h), the
// tachometer's scale (tachometer_scale.h), the flash message and the back button
// "BackToLobby", which sits apart from the driving panel so it stays usable when an alert
// hides that panel. Laid out on the 1280×720 reference frame, thumb-sized at phone size.
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ui/start_lights_display.h"

namespace engine {
class World;
}

namespace game {

struct RaceHud {
    engine::ObjectHandle canvas;
    engine::ObjectHandle controlPlayer;
    engine::ObjectHandle alertCuriStart, alertMenang, alertKalah, AlertEngineBlow;
    engine::Handle<engine::Text> coinTaruhan;
    engine::ObjectHandle backToLobby;
    engine::ObjectHandle flashMessage;
    engine::Handle<StartLightsDisplay> startLights;
};

// Builds the race screen in the current scene. The driving buttons and the back button are
// plain buttons; the race wires what they do. The result alerts carry a time-slip card when
// the race keeps time slips.
RaceHud buildRaceHud(engine::World& world, bool timeSlips = true);

}  // namespace game
