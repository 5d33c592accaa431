// The race's pause. See pause_panel.h.
#include "game/settings/pause_panel.h"

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "game/profile/launcher.h"
#include "game/race/bike_control.h"
#include "game/race/driver_controls.h"
#include "game/settings/settings_panel.h"
#include "game/settings/settings_widgets.h"

namespace game {

namespace {

using namespace settings_ui;

// Freezes a race, shows the pause screens over it and leads back to the race or the lobby. Pause
// saves the time scale and the motorcycle's key state, and Resume puts both back and hides every
// layer; leaving goes through Resume too. paused_ guards the pair so that the saved values are
// taken once per pause. addPauseControls builds the screens and ties each button to one PausePanel
// method. This lookup gives the row of the running race, using an empty mode name when there is no
// launcher.
const RaceModeInfo& currentRow() {
    const Launcher* launcher = Launcher::instance.get();
    return raceModeInfo(launcher != nullptr ? std::string_view(launcher->RaceMode) : std::string_view());
}

void onClick(engine::GameObject& object, std::function<void()> call) {
    if (auto* button = object.getComponent<engine::Button>()) button->onClick.add(std::move(call));
}

// The player's drag motorcycle (the road one reads only gear keys, and no fixed step runs).
BikeControl* playerBike(const engine::World& world) {
    // Takes the first one not driven by a bot. With none, Pause still stops time and simply has no
    // keys to switch off.
    for (BikeControl* bike : world.findComponents<BikeControl>()) {
        if (!bike->thisIsBot) return bike;
    }
    return nullptr;
}

}  // namespace

bool leaveAsks(const RaceModeInfo& row) { return !row.practice; }

// On the road the stake is lost only if a rival has already finished, so the text says "if" and
// names kEntryStake. In the other modes the entry is already paid, so the row's own amount is
// named.
std::string leaveQuestion(const RaceModeInfo& row) {
    if (row.roadBike) {
        return "Leave the race? If a rival has already finished, the stake of " + std::to_string(kEntryStake) +
               " coins is lost.";
    }
    return "Leave the race? The entry of " + std::to_string(row.entryStake) + " coins stays paid.";
}

void PausePanel::show(const engine::ObjectHandle& object, bool shown) {
    if (engine::GameObject* found = object.get()) found->setActive(shown);
}

void PausePanel::Pause() {
    // A second Pause would save the scale 0 that the first one set, and Resume would then leave
    // the race frozen.
    if (paused_) return;
    paused_ = true;
    engine::Time& time = world().time();
    // Saved rather than assumed to be 1: a race running at 0.5 goes back to 0.5.
    scaleBefore_ = time.timeScale;
    time.timeScale = 0.0f;
    if (BikeControl* bike = playerBike(world())) {
        quietBike_ = engine::Handle<BikeControl>(bike);
        // Keys may already be ignored for another reason. Resume restores this value, so pausing
        // does not hand control back too early.
        bikeKeysWereIgnored_ = bike->keysIgnored;
        bike->keysIgnored = true;
    }
    show(panel, true);
}

void PausePanel::Resume() {
    if (!paused_) return;
    paused_ = false;
    world().time().timeScale = scaleBefore_;
    if (BikeControl* bike = quietBike_.get()) bike->keysIgnored = bikeKeysWereIgnored_;
    quietBike_ = {};
    // Escape can resume from the settings or from the leave question, so all three layers are
    // hidden whichever is open.
    show(confirm, false);
    show(settings, false);
    show(panel, false);
}

// Only swaps the layers; the race stays paused and the saved values are untouched.
void PausePanel::OpenSettings() {
    show(panel, false);
    show(settings, true);
}

void PausePanel::CloseSettings() {
    show(settings, false);
    // The pause panel returns only while the race is still paused, so a late close cannot bring it
    // up over a running race.
    show(panel, paused_);
}

void PausePanel::Leave() {
    const RaceModeInfo& row = currentRow();
    if (!leaveAsks(row)) {
        leaveNow();
        return;
    }
    if (engine::Text* text = question.get()) text->text = leaveQuestion(row);
    // The pause panel stays shown beneath the question, which is why CancelLeave has only the
    // question to hide.
    show(confirm, true);
}

void PausePanel::ConfirmLeave() { leaveNow(); }

void PausePanel::CancelLeave() { show(confirm, false); }

void PausePanel::leaveNow() {
    Resume();  // the lobby must not load frozen
    // If the back button or its handler is gone, the race has just been resumed and goes on.
    engine::GameObject* back = backToLobby.get();
    ButtonInGameHandler* leave = back != nullptr ? back->getComponent<ButtonInGameHandler>() : nullptr;
    if (leave != nullptr) leave->BackToLobby();
}

void PausePanel::onUpdate() {
    const engine::Input* input = engine::findInput(world());
    if (input == nullptr || !input->keyPressed(engine::Key::Escape)) return;
    if (paused_) {
        Resume();
    } else {
        Pause();
    }
}

void PausePanel::onDestroy() {
    // The time scale belongs to the world, not to this component, so a panel destroyed during a
    // pause must put it back itself.
    if (paused_) world().time().timeScale = scaleBefore_;
    paused_ = false;
}

PausePanel& addPauseControls(engine::World& world, engine::GameObject& canvas, engine::ObjectHandle backToLobby) {
    engine::GameObject& pauseButton =
        button(world, canvas, "Pause", "II  PAUSE", {0.0f, 0.0f}, {210.0f, 24.0f}, {170.0f, 60.0f},
               {0.05f, 0.05f, 0.09f, 0.75f});
    // The pause panel.
    engine::GameObject& panel = dimmedLayer(world, canvas, "PausePanel");
    engine::GameObject& box = card(world, panel, "PausePanelCard", {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 420.0f});
    label(world, box, "PausePanelTitle", "PAUSE", {0.5f, 0.0f}, {0.0f, 24.0f}, {400.0f, 60.0f}, 48.0f, kAccent);
    engine::GameObject& resume = button(world, box, "Resume", "RESUME", {0.5f, 0.0f}, {0.0f, 110.0f}, {300.0f, 72.0f}, kGreen, 28.0f);
    engine::GameObject& openSettings =
        button(world, box, "Settings", "SETTINGS", {0.5f, 0.0f}, {0.0f, 200.0f}, {300.0f, 72.0f}, kBlue, 28.0f);
    engine::GameObject& leave = button(world, box, "Leave", "LEAVE RACE", {0.5f, 0.0f}, {0.0f, 290.0f}, {300.0f, 72.0f}, kRed, 28.0f);
    // The question before a race with coins at stake is given up.
    engine::GameObject& confirm = dimmedLayer(world, canvas, "LeaveConfirm");
    engine::GameObject& ask = card(world, confirm, "LeaveConfirmCard", {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 300.0f});
    // Left empty here because the text depends on the race's row; Leave fills it in just before
    // showing it.
    engine::Text& question = label(world, ask, "LeaveConfirmText", "", {0.5f, 0.0f}, {0.0f, 40.0f}, {560.0f, 130.0f}, 28.0f);
    question.wrap = true;
    engine::GameObject& yes = button(world, ask, "LeaveYes", "YA, KELUAR", {0.0f, 1.0f}, {40.0f, -30.0f}, {240.0f, 76.0f}, kRed);
    engine::GameObject& no = button(world, ask, "LeaveNo", "BATAL", {1.0f, 1.0f}, {-40.0f, -30.0f}, {240.0f, 76.0f}, kBlue);
    const SettingsPanel settings = buildSettingsPanel(world, canvas);
    addSettingsControllers(world);

    // The component sits on an object of its own, not on "PausePanel", so hiding the panel does
    // not switch off the component that listens for Escape.
    auto& pause = world.createObject("PauseControls").addComponent<PausePanel>();
    pause.panel = engine::ObjectHandle(panel);
    pause.confirm = engine::ObjectHandle(confirm);
    pause.settings = settings.panel;
    pause.backToLobby = backToLobby;
    pause.question = engine::Handle<engine::Text>(question);
    const engine::Handle<PausePanel> handle(pause);
    // Turns a PausePanel method into a button callback. The inner lambda copies the handle and the
    // method pointer, since it outlives this function, and a press does nothing once the handle no
    // longer finds the panel.
    const auto call = [handle](void (PausePanel::*action)()) {
        return [handle, action] {
            if (PausePanel* target = handle.get()) (target->*action)();
        };
    };
    onClick(pauseButton, call(&PausePanel::Pause));
    onClick(resume, call(&PausePanel::Resume));
    onClick(openSettings, call(&PausePanel::OpenSettings));
    onClick(leave, call(&PausePanel::Leave));
    onClick(yes, call(&PausePanel::ConfirmLeave));
    onClick(no, call(&PausePanel::CancelLeave));
    if (engine::GameObject* close = settings.close.get()) onClick(*close, call(&PausePanel::CloseSettings));
    return pause;
}

}  // namespace game
