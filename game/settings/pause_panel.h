// The pause of a race: the race screen's "Pause" button and Esc open "PausePanel", which stops
// game time (time scale 0: no physics step, no start light, stopwatch, routine or delayed call
// moves) and offers "Resume", "Settings" (the settings screen over the race) and "Leave"; Esc
// again resumes, from any of them. Leaving gives up the race the way the race's own back
// button does (`ButtonInGameHandler::BackToLobby`): a race that cost or risks coins asks first
// ("LeaveConfirm", "LeaveYes" / "LeaveNo"), a practice run leaves at once. While paused the
// player's motorcycle reads no driving keys, and time runs again before any scene change, so
// the lobby is never left frozen. Nothing here draws from the generator or logs in a race
// that is never paused, so a headless race is the same with it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/profile/race_mode.h"

namespace engine {
class World;
}

namespace game {

class BikeControl;

// Whether leaving a race of this row asks first, and what the question says.
bool leaveAsks(const RaceModeInfo& row);
std::string leaveQuestion(const RaceModeInfo& row);

class PausePanel : public engine::Component {
public:
    engine::ObjectHandle panel;        // "PausePanel"
    engine::ObjectHandle confirm;      // "LeaveConfirm"
    engine::ObjectHandle settings;     // the settings screen ("settings")
    engine::ObjectHandle backToLobby;  // the race's way out, carrying ButtonInGameHandler
    engine::Handle<engine::Text> question;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    void OpenSettings();
    void CloseSettings();
    void Leave();         // asks first where the race's row says so
    void ConfirmLeave();  // "LeaveYes"
    void CancelLeave();   // "LeaveNo"

    void onUpdate() override;  // Esc
    void onDestroy() override;

private:
    void show(const engine::ObjectHandle& object, bool shown);
    void leaveNow();
    bool paused_ = false;
    float scaleBefore_ = 1.0f;
    engine::Handle<BikeControl> quietBike_;  // the motorcycle whose keys are off while paused
    bool bikeKeysWereIgnored_ = false;
};

// Builds the "Pause" button, the pause panel, the leave question and the settings screen on
// the race screen's canvas, and the controllers; `backToLobby` is the race's back button.
PausePanel& addPauseControls(engine::World& world, engine::GameObject& canvas, engine::ObjectHandle backToLobby);

}  // namespace game
