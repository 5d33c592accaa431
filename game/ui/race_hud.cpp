// The race screen. See race_hud.h.
#include "game/ui/race_hud.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/flash_message.h"
#include "game/ui/start_lights_display.h"
#include "game/ui/tachometer_scale.h"
#include "game/ui/time_slip_card.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;
using ui::discSprite;
using ui::placed;
using ui::roundedSprite;

// White unless a colour is given. The Text that ui::caption makes is handed back, which lets
// addAlerts keep a handle to the stake's amount.
engine::Text& label(engine::World& world, GameObject& parent, const std::string& name, const std::string& text,
                    float size, glm::vec4 colour = glm::vec4(1.0f)) {
    return ui::caption(world, parent, name, text, size, colour);
}


// A driving button: a translucent pad with its caption.
GameObject& pad(engine::World& world, GameObject& panel, const char* name, const char* caption, glm::vec2 anchor,
                glm::vec2 offset, glm::vec2 size, glm::vec4 colour, bool round) {
    // Anchors are fractions of the panel, with (0, 0) at the top left and (1, 1) at the bottom
    // right. The y axis grows downward, so a pad anchored at the bottom needs a negative y offset
    // to move up into view.
    GameObject& object = placed(world, name, panel, anchor, offset, size);
    auto& face = object.addComponent<engine::Image>();
    face.sprite = round ? &discSprite() : &roundedSprite();
    face.colour = colour;
    object.addComponent<engine::Button>();
    // The caption's object gets a name of its own, "LeftLabel" for the pad "Left", so a look-up by
    // the pad's name finds the object that carries the Button. Rectangular pads take the smaller
    // type because their captions are whole words.
    label(world, object, std::string(name) + "Label", caption, round ? 34.0f : 26.0f);
    return object;
}

// An alert panel, opaque so the race behind does not show through its text. A result alert
// is taller and carries the time-slip card under its lines.
GameObject& alert(engine::World& world, GameObject& canvas, const char* name, const char* title, const char* line,
                  glm::vec4 accent, bool withTimeSlip = false) {
    constexpr float kWidth = 620.0f, kHeight = 260.0f, kSlipHeight = 200.0f;
    // A plain alert is 260 units tall and a result alert 460. The extra 200 lie below the lines,
    // so the positions measured from the top hold for both.
    const float height = withTimeSlip ? kHeight + kSlipHeight : kHeight;
    GameObject& panel = placed(world, name, canvas, {0.5f, 0.42f}, {0.0f, 0.0f}, {kWidth, height});
    auto& back = panel.addComponent<engine::Image>();
    back.sprite = &roundedSprite();
    back.colour = {0.05f, 0.05f, 0.09f, 1.0f};
    // Places a part by the distance from the panel's top edge to the part's centre, which is why
    // the pivot is overwritten after placing. The band at y = 6 with height 12 covers 0 to 12,
    // flush with the edge; the title at 96 with height 90 covers 51 to 141.
    const auto fromTop = [&](const std::string& part, float y, glm::vec2 size) -> GameObject& {
        GameObject& object = placed(world, part, panel, {0.5f, 0.0f}, {0.0f, y}, size);
        object.getComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
        return object;
    };
    fromTop(std::string(name) + "Band", 6.0f, {kWidth, 12.0f}).addComponent<engine::Image>().colour = accent;
    label(world, fromTop(std::string(name) + "Title", 96.0f, {600.0f, 90.0f}), std::string(name) + "TitleText", title,
          64.0f, accent);
    label(world, fromTop(std::string(name) + "Line", 166.0f, {600.0f, 60.0f}), std::string(name) + "LineText", line,
          26.0f, {0.9f, 0.9f, 0.9f, 1.0f});
    // The card is given the plain alert's height, not `height`: it belongs at 260, where the text
    // part ends, and not at the panel's bottom edge.
    if (withTimeSlip) buildTimeSlipCard(world, panel, kHeight);
    // Hidden as a whole once its parts are in place, so showing the alert later takes one call on
    // the panel.
    panel.setActive(false);
    return panel;
}

// The driving panel: steering and brakes under the left thumb, gears and throttle under the right.
void addDrivingPanel(engine::World& world, GameObject& canvasObject, RaceHud& hud) {
    // The pads share one parent so that the race can hide them together through
    // `hud.controlPlayer`. It is stretched over the canvas because the pads' anchors are fractions
    // of this panel; on a smaller one they would leave the screen corners.
    GameObject& panel = world.createObject("controlPlayer", &canvasObject);
    panel.addComponent<engine::RectTransform>().stretchToParent();
    hud.controlPlayer = engine::ObjectHandle(panel);
    const glm::vec4 steer{0.15f, 0.55f, 0.95f, 0.55f}, brake{0.95f, 0.25f, 0.2f, 0.55f};
    const glm::vec4 gear{0.95f, 0.75f, 0.15f, 0.6f}, gas{0.2f, 0.85f, 0.35f, 0.6f};
    // The steering pads are 130 wide and their offsets differ by 150, which leaves a gap of 20
    // between the two thumb targets.
    pad(world, panel, "Left", "<", {0.0f, 1.0f}, {30.0f, -30.0f}, {130.0f, 130.0f}, steer, true);
    pad(world, panel, "Right", ">", {0.0f, 1.0f}, {180.0f, -30.0f}, {130.0f, 130.0f}, steer, true);
    pad(world, panel, "Brake", "BRAKE", {0.0f, 1.0f}, {30.0f, -185.0f}, {130.0f, 90.0f}, brake, false);
    pad(world, panel, "HandBrake", "HAND", {0.0f, 1.0f}, {180.0f, -185.0f}, {130.0f, 90.0f}, brake, false);
    pad(world, panel, "Accel", "GAS", {1.0f, 1.0f}, {-30.0f, -30.0f}, {170.0f, 230.0f}, gas, false);
    // The gear pads stack to the throttle's height: 105 for the lower, a gap of 10 and 115 for the
    // upper make 230. Resizing one of the three means adjusting the others and the offset of -145.
    pad(world, panel, "GearUp", "GEAR +", {1.0f, 1.0f}, {-220.0f, -145.0f}, {140.0f, 115.0f}, gear, false);
    pad(world, panel, "GearDown", "GEAR -", {1.0f, 1.0f}, {-220.0f, -30.0f}, {140.0f, 105.0f}, gear, false);
    // The gun's trigger, above the throttle; the race hides it where no gun is carried.
    pad(world, panel, "fire", "FIRE", {1.0f, 1.0f}, {-30.0f, -275.0f}, {170.0f, 100.0f}, {0.9f, 0.1f, 0.45f, 0.6f}, false);
}

// The dashboard, bottom centre: the dial with its scale, its needle (turned about its inner
// end), the speed, the gear and the boost bar below.
void addDashboard(engine::World& world, GameObject& canvasObject) {
    // RaceHud has no handle for any part of the dashboard, so its moving parts are reached by
    // object name. Renaming "Needle", "Speed", "Gear" or "Bar" breaks those look-ups without a
    // compile error.
    GameObject& dial = placed(world, "Tachometer", canvasObject, {0.5f, 1.0f}, {0.0f, -36.0f}, {230.0f, 230.0f});
    auto& face = dial.addComponent<engine::Image>();
    face.sprite = &discSprite();
    face.colour = {0.03f, 0.03f, 0.06f, 0.8f};
    GameObject& rim = placed(world, "TachometerRim", dial, {0.5f, 0.5f}, {0.0f, 0.0f}, {206.0f, 206.0f});
    auto& rimFace = rim.addComponent<engine::Image>();
    rimFace.sprite = &discSprite();
    rimFace.colour = {0.9f, 0.35f, 0.1f, 0.35f};
    // Covers the middle of the rim's disc and leaves a ring of (206 - 190) / 2 = 8 units showing.
    // It has to be created after the rim to lie over it.
    GameObject& inner = placed(world, "TachometerFace", dial, {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 190.0f});
    auto& innerFace = inner.addComponent<engine::Image>();
    innerFace.sprite = &discSprite();
    innerFace.colour = {0.04f, 0.04f, 0.08f, 0.95f};
    // The radius of 95 is half the face's 190, so change both together. The scale comes before the
    // needle, which is drawn over it.
    addTachometerScale(world, dial, 95.0f);
    GameObject& needle = placed(world, "Needle", dial, {0.5f, 0.5f}, {0.0f, 0.0f}, {88.0f, 7.0f});
    // Puts the turning point at the needle's left end, on the dial's centre. With a centred pivot
    // both ends would swing. At 88 long the tip stays inside the face's radius of 95.
    needle.getComponent<engine::RectTransform>()->pivot = {0.0f, 0.5f};
    needle.addComponent<engine::Image>().colour = {1.0f, 0.3f, 0.1f, 1.0f};
    // Created after the needle so that it hides the needle's inner end.
    GameObject& hub = placed(world, "NeedleHub", dial, {0.5f, 0.5f}, {0.0f, 0.0f}, {22.0f, 22.0f});
    auto& hubFace = hub.addComponent<engine::Image>();
    hubFace.sprite = &discSprite();
    hubFace.colour = {0.85f, 0.85f, 0.9f, 1.0f};
    // The speed in the lower left, the one part of the dial the scale and the needle never reach.
    GameObject& speedBox = placed(world, "SpeedBox", dial, {0.5f, 0.5f}, {-38.0f, 30.0f}, {84.0f, 40.0f});
    // The text has its own object inside "SpeedBox", so the name "Speed" leads straight to the
    // Text. "Gear" is built the same way.
    label(world, speedBox, "Speed", "0", 36.0f);
    GameObject& unit = placed(world, "SpeedUnit", dial, {0.5f, 0.5f}, {-38.0f, 56.0f}, {70.0f, 20.0f});
    label(world, unit, "SpeedUnitText", "km/h", 15.0f, {0.7f, 0.7f, 0.75f, 1.0f});
    GameObject& gearBox = placed(world, "GearBox", dial, {0.5f, 0.3f}, {0.0f, 0.0f}, {70.0f, 50.0f});
    label(world, gearBox, "Gear", "N", 40.0f);
    GameObject& barBack = placed(world, "BarBack", canvasObject, {0.5f, 1.0f}, {0.0f, -12.0f}, {250.0f, 16.0f});
    barBack.addComponent<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.6f};
    // A child of its dark back and exactly as large, so the bar starts out full. It is anchored to
    // the back's left edge.
    GameObject& bar = placed(world, "Bar", barBack, {0.0f, 0.5f}, {0.0f, 0.0f}, {250.0f, 16.0f});
    bar.addComponent<engine::Image>().colour = {0.2f, 0.75f, 1.0f, 0.95f};
}

// The flash message ("GOOD GEAR !!!"), high in the middle.
void addFlashMessage(engine::World& world, GameObject& canvasObject, RaceHud& hud) {
    GameObject& flash = placed(world, "FlashMessage", canvasObject, {0.5f, 0.2f}, {0.0f, 0.0f}, {700.0f, 80.0f});
    // The text starts empty, so this object can stay active without showing anything until a
    // message is set.
    auto& flashText = flash.addComponent<engine::Text>("");
    flashText.fontSize = 52.0f;
    flashText.colour = {1.0f, 0.85f, 0.1f, 1.0f};
    flashText.horizontal = engine::HorizontalAlign::Centre;
    flashText.vertical = engine::VerticalAlign::Middle;
    flash.addComponent<FlashMessage>();
    hud.flashMessage = engine::ObjectHandle(flash);
}

// The alerts, hidden until the race shows one; the result alerts carry the time slip where the
// race keeps one.
void addAlerts(engine::World& world, GameObject& canvasObject, RaceHud& hud, bool timeSlips) {
    // This alert and the engine one leave out `withTimeSlip` and stay 260 tall; only the win and
    // defeat alerts follow `timeSlips`.
    hud.alertCuriStart = engine::ObjectHandle(
        alert(world, canvasObject, "alertCuriStart", "CURI START!", "You left before the green light: race lost.",
              {1.0f, 0.55f, 0.1f, 1.0f}));
    GameObject& win = alert(world, canvasObject, "alertMenang", "MENANG!", "You crossed the line first. Stake won:",
                            {0.3f, 1.0f, 0.4f, 1.0f}, timeSlips);
    hud.alertMenang = engine::ObjectHandle(win);
    // The stake is a child of the win panel and appears and hides with it. Centred at 212 with
    // height 44 it covers 190 to 234, clear of the time-slip card that begins at 260.
    GameObject& stake = placed(world, "Stake", win, {0.5f, 0.0f}, {0.0f, 212.0f}, {300.0f, 44.0f});
    stake.getComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    // Empty until the race writes the amount won. The handle refers to the Text itself, not to the
    // "Stake" box around it.
    hud.coinTaruhan = engine::Handle<engine::Text>(label(world, stake, "coinTaruhan", "", 36.0f, {1.0f, 0.85f, 0.1f, 1.0f}));
    hud.alertKalah = engine::ObjectHandle(alert(world, canvasObject, "alertKalah", "KALAH!",
                                                "Your rival took this one. Try again.", {1.0f, 0.25f, 0.2f, 1.0f},
                                                timeSlips));
    hud.AlertEngineBlow = engine::ObjectHandle(alert(world, canvasObject, "AlertEngineBlow", "MESIN JEBOL!",
                                                     "The engine blew up.", {1.0f, 0.4f, 0.1f, 1.0f}));
}

// The way out, top left, apart from the driving panel.
void addBackButton(engine::World& world, GameObject& canvasObject, RaceHud& hud) {
    GameObject& back = placed(world, "BackToLobby", canvasObject, {0.0f, 0.0f}, {24.0f, 24.0f}, {170.0f, 60.0f});
    auto& backFace = back.addComponent<engine::Image>();
    backFace.sprite = &roundedSprite();
    backFace.colour = {0.05f, 0.05f, 0.09f, 0.75f};
    back.addComponent<engine::Button>();
    label(world, back, "BackToLobbyLabel", "< LOBBY", 26.0f);
    hud.backToLobby = engine::ObjectHandle(back);
}

}  // namespace

// The returned struct holds only handles, while the objects belong to the world. Each call creates
// another complete canvas.
RaceHud buildRaceHud(engine::World& world, bool timeSlips) {
    RaceHud hud;
    GameObject& canvasObject = world.createObject("RaceCanvas");
    canvasObject.addComponent<engine::Canvas>().sortOrder = 10;
    hud.canvas = engine::ObjectHandle(canvasObject);
    // In drawing order.
    addDrivingPanel(world, canvasObject, hud);
    // Takes no `hud` because it has no handle to hand back.
    addDashboard(world, canvasObject);
    addFlashMessage(world, canvasObject, hud);
    // The start lights and "GO!", under the alerts: a false start's alert covers the word.
    hud.startLights = engine::Handle<StartLightsDisplay>(buildStartLightsDisplay(world, canvasObject));
    addAlerts(world, canvasObject, hud, timeSlips);
    // Added last, so an alert cannot cover the way out.
    addBackButton(world, canvasObject, hud);
    return hud;
}

}  // namespace game
