// The controls picture. See controls_picture.h.
#include "game/settings/controls_picture.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/settings/settings_widgets.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using namespace settings_ui;

// Builds the controls picture from two tables, one for keys and one for on-screen buttons.
// addKeyRows stacks the key rows downwards and addPadIcons sets the buttons side by side below
// them, both at fixed offsets from the picture's top left. The two blocks do not measure each
// other, so a longer table needs its offsets and the picture's size checked by hand.
constexpr glm::vec4 kKeyCap{0.86f, 0.86f, 0.9f, 1.0f};
constexpr glm::vec4 kKeyText{0.06f, 0.06f, 0.1f, 1.0f};

// One row of the keyboard: its caps side by side, then what they do.
struct KeyRow {
    const char* name;           // the row's object, "ControlsKey<name>"
    // Write an unused slot as "": one left out of the initialiser would be a null pointer, and
    // addKeyRows reads the first character of each slot.
    const char* caps[3];        // up to three caps, empty ones left out
    // Matched to caps by index. The width of an empty cap is not read.
    float capWidths[3];
    const char* meaning;
};

// The keys the race reads (docs/race.md, docs/street.md).
constexpr KeyRow kKeyRows[] = {
    {"Throttle", {"W", "UP", ""}, {46, 68, 0}, "throttle"},
    {"Brake", {"S", "DOWN", ""}, {46, 68, 0}, "brake"},
    {"Steer", {"A", "D", ""}, {46, 46, 0}, "steer left / right"},
    {"GearUp", {"L-SHIFT", "", ""}, {96, 0, 0}, "gear up (manual box)"},
    {"GearDown", {"R-SHIFT", "", ""}, {96, 0, 0}, "gear down (manual box)"},
    {"Camera", {"C", "", ""}, {46, 0, 0}, "switch the camera view"},
    {"Pause", {"ESC", "", ""}, {62, 0, 0}, "pause / resume"},
};

// One on-screen button as the race screen draws it, small, with its name under it.
struct PadIcon {
    const char* name;
    const char* caption;
    const char* meaning;
    glm::vec4 colour;
    // Chooses the disc or the rounded rectangle, and with it the caption size: 24 for the single
    // signs on discs, 13 for the words.
    bool round;
};

constexpr glm::vec4 kSteer{0.15f, 0.55f, 0.95f, 0.85f}, kBrake{0.95f, 0.25f, 0.2f, 0.85f};
constexpr glm::vec4 kGear{0.95f, 0.75f, 0.15f, 0.9f}, kGas{0.2f, 0.85f, 0.35f, 0.9f};
constexpr PadIcon kPads[] = {
    {"Left", "<", "steer", kSteer, true},      {"Right", ">", "steer", kSteer, true},
    {"Brake", "BRAKE", "brake", kBrake, false}, {"HandBrake", "HAND", "hand brake", kBrake, false},
    {"GearUp", "GEAR +", "gear up", kGear, false}, {"GearDown", "GEAR -", "gear down", kGear, false},
    {"Accel", "GAS", "throttle", kGas, false},
};

void addKeyRows(engine::World& world, engine::GameObject& picture) {
    // Row n starts at 40 + 40n, so the seventh starts at 280 and ends at 314, clear of the button
    // title at 340. An eighth would start at 320 and run into it.
    constexpr float kRowHeight = 40.0f, kTop = 40.0f;
    label(world, picture, "ControlsKeysTitle", "KEYBOARD", {0.0f, 0.0f}, {0.0f, 0.0f}, {400.0f, 32.0f}, 22.0f, kAccent,
          engine::HorizontalAlign::Left);
    float y = kTop;
    for (const KeyRow& row : kKeyRows) {
        engine::GameObject& line = ui::placed(world, std::string("ControlsKey") + row.name, picture, {0.0f, 0.0f},
                                              {0.0f, y}, {430.0f, 34.0f});
        float x = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // An empty slot takes no width and leaves no gap. The object names use the slot
            // number, so they do not shift when a slot is empty.
            if (row.caps[i][0] == '\0') continue;
            engine::GameObject& cap = card(world, line, std::string("ControlsKey") + row.name + "Cap" + std::to_string(i),
                                           {0.0f, 0.0f}, {x, 0.0f}, {row.capWidths[i], 34.0f}, kKeyCap);
            ui::caption(world, cap, cap.name() + "Text", row.caps[i], 18.0f, kKeyText);
            x += row.capWidths[i] + 6.0f;
        }
        // The meanings share one column at 134. The widest caps, 46 + 6 + 68 = 120, end before it;
        // wider ones would run under the text.
        label(world, line, std::string("ControlsKey") + row.name + "Text", row.meaning, {0.0f, 0.0f}, {134.0f, 0.0f},
              {296.0f, 34.0f}, 18.0f, kLight, engine::HorizontalAlign::Left);
        y += kRowHeight;
    }
}

void addPadIcons(engine::World& world, engine::GameObject& picture) {
    // Seven columns of 62 put the last icon at 372 and its right edge at 424, inside the picture's
    // 440. An eighth would end at 486.
    constexpr float kTop = 340.0f, kIcon = 52.0f, kColumn = 62.0f;
    label(world, picture, "ControlsButtonsTitle", "ON-SCREEN BUTTONS", {0.0f, 0.0f}, {0.0f, kTop}, {430.0f, 32.0f},
          22.0f, kAccent, engine::HorizontalAlign::Left);
    float x = 0.0f;
    for (const PadIcon& pad : kPads) {
        const std::string name = std::string("ControlsButton") + pad.name;
        engine::GameObject& icon = ui::placed(world, name, picture, {0.0f, 0.0f}, {x, kTop + 40.0f}, {kIcon, kIcon});
        auto& face = icon.addComponent<engine::Image>();
        // The image keeps a pointer to a sprite that the kit owns, so the sprite must outlive it.
        face.sprite = pad.round ? &ui::discSprite() : &ui::roundedSprite();
        face.colour = pad.colour;
        ui::caption(world, icon, name + "Caption", pad.caption, pad.round ? 24.0f : 13.0f);
        // The name is a child of the picture, not of the icon. It starts at 340 + 40 + 52 + 2 =
        // 434 and is 36 high, which ends exactly at the picture's height of 470.
        engine::Text& meaning = label(world, picture, name + "Text", pad.meaning, {0.0f, 0.0f},
                                      {x - 4.0f, kTop + 40.0f + kIcon + 2.0f}, {kColumn - 2.0f, 36.0f}, 12.0f);
        meaning.wrap = true;
        x += kColumn;
    }
}

}  // namespace

engine::GameObject& buildControlsPicture(engine::World& world, engine::GameObject& parent) {
    engine::GameObject& picture = ui::placed(world, "ControlsPicture", parent, {0.0f, 0.0f}, {0.0f, 0.0f}, {440.0f, 470.0f});
    addKeyRows(world, picture);
    addPadIcons(world, picture);
    return picture;
}

}  // namespace game
