// The settings screen. See settings_panel.h.
#include "game/settings/settings_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/dropdown.h"
#include "game/settings/controls_picture.h"
#include "game/settings/ghost_choice.h"
#include "game/settings/quality_choice.h"
#include "game/settings/settings_widgets.h"
#include "game/settings/volume_settings.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using namespace settings_ui;

// Rows start at 110 + 84 * row: 110, 194, 278 and 362. A caption is 160 wide from 40, so it ends
// at 200, 10 short of the choices at 210.
constexpr float kRowLeft = 40.0f, kRowTop = 110.0f, kRowGap = 84.0f, kValueLeft = 210.0f;

// A row's caption on the left of the choices.
void rowCaption(engine::World& world, engine::GameObject& box, const std::string& name, const char* shown, int row) {
    label(world, box, name, shown, {0.0f, 0.0f}, {kRowLeft, kRowTop + kRowGap * static_cast<float>(row)},
          {160.0f, 60.0f}, 24.0f, kLight, engine::HorizontalAlign::Left);
}

void addQualityRow(engine::World& world, engine::GameObject& box) {
    rowCaption(world, box, "QualityCaption", "GRAPHICS", 0);
    // changeQuality::onStart finds the drop-down by this object name, so the two strings must stay
    // the same.
    engine::GameObject& field = card(world, box, "QualityDropdown", {0.0f, 0.0f}, {kValueLeft, kRowTop},
                                     {250.0f, 60.0f}, kGrey);
    auto& dropdown = field.addComponent<engine::Dropdown>();
    dropdown.caption = engine::Handle<engine::Text>(ui::caption(world, field, "QualityDropdownText", "", 24.0f));
    // The options go in before the value, so that the entry chosen next exists.
    dropdown.setOptions({kQualityEntries.begin(), kQualityEntries.end()});
    // Level 5 gives entry 2, HIGH. changeQuality replaces it at start only when a level is stored.
    dropdown.setValue(entryForQualityLevel(kFreshProfileQuality));  // as laid out: what a fresh profile runs at
    dropdown.listColour = {0.12f, 0.12f, 0.2f, 1.0f};  // opaque: the rows under it must not show through
    dropdown.highlightColour = {0.9f, 0.45f, 0.1f, 1.0f};
}

// "<Name>VolumeDown", the value "<Name>VolumeText", "<Name>VolumeUp".
void addVolumeRow(engine::World& world, engine::GameObject& box, const std::string& name, const char* caption, int row) {
    // Row 1 gives y = 194 and row 2 gives 278.
    const float y = kRowTop + kRowGap * static_cast<float>(row);
    rowCaption(world, box, name + "VolumeCaption", caption, row);
    // VolumeSettings::onStart looks these widgets up by their full names, so `name` must be
    // "Music" or "Sound" exactly; with another prefix the buttons would stay unbound and the value
    // would never change.
    button(world, box, name + "VolumeDown", "-", {0.0f, 0.0f}, {kValueLeft, y}, {60.0f, 60.0f}, kBlue, 34.0f);
    // The three parts fill the same 250 as the drop-down: 60 for the minus, a gap of 6, 118 for
    // the value, a gap of 6, and 60 for the plus. The full volume is only the laid-out text;
    // VolumeSettings::show writes the stored one.
    label(world, box, name + "VolumeText", volumeText(kFullVolume), {0.0f, 0.0f}, {kValueLeft + 66.0f, y},
          {118.0f, 60.0f}, 28.0f);
    button(world, box, name + "VolumeUp", "+", {0.0f, 0.0f}, {kValueLeft + 190.0f, y}, {60.0f, 60.0f}, kBlue, 34.0f);
}

void addGhostRow(engine::World& world, engine::GameObject& box) {
    rowCaption(world, box, "GhostCaption", "GHOST", 3);
    button(world, box, "GhostSwitch", ghostSwitchText(true), {0.0f, 0.0f}, {kValueLeft, kRowTop + kRowGap * 3.0f},
           {250.0f, 60.0f}, kGreen);
    // The note's offset is 66 below the switch's, which is 60 high, leaving a gap of 6. It runs
    // from 40 to 480 and so stays left of the controls picture at 560.
    label(world, box, "GhostNote", "your best run rides beside you (from the next race)", {0.0f, 0.0f},
          {kRowLeft, kRowTop + kRowGap * 3.0f + 66.0f}, {440.0f, 30.0f}, 16.0f, {0.7f, 0.7f, 0.78f, 1.0f},
          engine::HorizontalAlign::Left);
}

}  // namespace

// Builds the whole screen under one hidden layer, so showing or hiding `panel` covers every
// widget. Nothing is bound here: the controllers from addSettingsControllers find their widgets by
// name, and the caller gives `close` its action.
SettingsPanel buildSettingsPanel(engine::World& world, engine::GameObject& canvas) {
    SettingsPanel built;
    engine::GameObject& panel = dimmedLayer(world, canvas, "settings");
    built.panel = engine::ObjectHandle(panel);
    engine::GameObject& box = card(world, panel, "settingsCard", {0.5f, 0.5f}, {0.0f, 0.0f}, {1040.0f, 640.0f});
    label(world, box, "settingsTitle", "SETTINGS", {0.5f, 0.0f}, {0.0f, 20.0f}, {600.0f, 60.0f}, 44.0f, kAccent);
    addQualityRow(world, box);
    addVolumeRow(world, box, "Music", "MUSIC", 1);
    addVolumeRow(world, box, "Sound", "SOUND", 2);
    addGhostRow(world, box);
    // The picture spans 560 to 1000 across, leaving the same margin of 40 at the card's right edge
    // as the rows have at the left.
    engine::GameObject& controls = ui::placed(world, "SettingsControls", box, {0.0f, 0.0f}, {560.0f, 96.0f},
                                              {440.0f, 470.0f});
    buildControlsPicture(world, controls);
    built.close = engine::ObjectHandle(
        button(world, box, "SettingsClose", "CLOSE", {0.0f, 1.0f}, {kRowLeft, -30.0f}, {250.0f, 66.0f}, kBlue));
    return built;
}

// The controllers sit outside the settings layer because that layer starts inactive. The panel's
// widgets must be in the scene by the time onStart runs: changeQuality and VolumeSettings look
// them up there, and pass over one they do not find.
engine::GameObject& addSettingsControllers(engine::World& world) {
    engine::GameObject& controllers = world.createObject("SettingsControllers");
    controllers.addComponent<changeQuality>();
    controllers.addComponent<VolumeSettings>();
    controllers.addComponent<GhostSwitch>();
    return controllers;
}

}  // namespace game
