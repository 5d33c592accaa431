// The showroom scene. See showroom_scene.h.
//
// The window is 1280×720 reference units: the garage fills it, the model on show stands in the
// left-centre; the main panel (or a motorcycle's upgrade panel in its place) on the right; the
// turning buttons down the left edge; the body-tuning or engine-tuning strip along the bottom
// left; the way back and the balance along the top. The dialogs lie over everything, each
// taking every click while it is open.
#include "game/content/showroom_scene.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/content/showroom_look.h"
#include "game/content/showroom_models.h"
#include "game/content/showroom_turntable.h"
#include "game/content/showroom_widgets.h"
#include "game/garage/btn_beli_motor.h"
#include "game/garage/button_modif.h"
#include "game/garage/garage_prices.h"
#include "game/garage/mesin_modif.h"
#include "game/garage/mesin_modif_ui.h"
#include "game/garage/motor_catalogue.h"
#include "game/garage/purchase_dialog.h"
#include "game/garage/purchasing_system.h"
#include "game/garage/show_room.h"
#include "game/garage/skin_textures.h"
#include "game/garage/stats_engine.h"
#include "game/garage/velg_init.h"
#include "game/race/motor_tuning.h"
#include "game/ui/kurang_duit_handler.h"
#include "game/services/banner_ad_example.h"
#include "game/ui/score_display.h"
#include "game/ui/shake_object.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;
using showroom::button;
using showroom::card;
using showroom::label;
using showroom::onClick;

// Degrees about the upright axis. A display motorcycle faces +z and the camera looks along +z from
// the other side, so at 0 it would show its tail and at 90 its full side; 62 gives mostly the side
// with some depth.
constexpr float kDisplayYaw = 62.0f;  // the models stand turned so the camera sees them three-quarter on
// The main panel and every upgrade panel use this size and the offset below, so they cover exactly
// the same place. Rows inside them are laid out by fixed numbers against 400 by 470, so a smaller
// panel needs those moved too.
constexpr glm::vec2 kSidePanelSize{400.0f, 470.0f};
constexpr glm::vec2 kSidePanelOffset{-24.0f, 96.0f};  // from the top right
// The strip starts 24 from the left and ends at 24 + 812 = 836; the side panel starts at 1280 - 24
// - 400 = 856. That leaves 20 units between them, so widening either one by more than that makes
// them overlap.
constexpr glm::vec2 kStripSize{812.0f, 126.0f};
constexpr glm::vec2 kStripOffset{24.0f, -14.0f};       // from the bottom left

// These colours are shared beyond the action they are named for: kBuy also paints the +1 and
// bore-up buttons, kRent the OK buttons of the dialogs, kUse the YA button, and kBack the STOP and
// BATAL buttons. Changing one recolours all of those.
const glm::vec4 kBuy{0.95f, 0.45f, 0.1f, 0.95f};
const glm::vec4 kRent{0.2f, 0.45f, 0.9f, 0.95f};
const glm::vec4 kUse{0.15f, 0.62f, 0.32f, 0.95f};
const glm::vec4 kTune{0.55f, 0.28f, 0.85f, 0.95f};
const glm::vec4 kPlain{0.12f, 0.12f, 0.22f, 0.95f};
const glm::vec4 kBack{0.55f, 0.2f, 0.2f, 0.95f};

// The price is turned into text while the scene is being laid out, so a caption keeps the price
// that garagePrice gave at that moment.
std::string priceLine(GaragePurchase purchase) { return coinsText(garagePrice(purchase).price) + " koin"; }

// What the layout hands from one step to the next.
struct Layout {
    // Null while buildStage runs. Steps 2 to 7 dereference it without a check, so
    // buildShowroomScene has to set it before calling them.
    GameObject* canvas = nullptr;
    ShowroomStage stage;
    // All three lists are filled in catalogue order, one entry per motorcycle, so the same index
    // means the same model in each. Skipping an entry in one of them would pair a motorcycle with
    // another one's engine or upgrade panel.
    std::vector<engine::ObjectHandle> motors, engines, upgradePanels;
    // This and the fields below are filled by buildDialogs and stay empty until then; shareDialog
    // dereferences the panels, so it can only run afterwards.
    GameObject* confirm = nullptr;  // the dialog's panel ("ConfirmSwitch")
    engine::Handle<engine::Button> confirmYes, confirmNo;
    GameObject* kurangDuit = nullptr;
    GameObject* result = nullptr;
    engine::Handle<engine::Text> resultText;
};

// Step 1: the garage and, on its turntable, the four motorcycles and their four engines (the
// engines hidden: the showroom opens on the motorcycle view).
void buildStage(engine::World& world, Layout& layout) {
    // This has to come first: standOn, used just below, is only certain to match the garage once
    // the look has been built or found.
    layout.stage = addShowroomLook(world);
    // The models hang on an object of their own and not on the turntable disc, so turning the disc
    // does not carry them along through the parent link. With no parent, this object's local
    // position is also its world position, which is why standOn can be given to it directly.
    GameObject& models = world.createObject("ShowroomModels");
    models.transform().setLocalPosition(layout.stage.standOn);
    for (int index = 0; index < kMotorCount; ++index) {
        // The temporary string lives until the end of this statement, so the name pointer is good
        // for the duration of the call and must not be kept after it.
        GameObject& bike = addDisplayMotorcycle(world, models, ("ShowMotor" + std::to_string(index)).c_str(), index);
        // The yaw goes on the model's own root, whose origin is where the wheels stand, so turning
        // it does not lift or tilt the motorcycle off the disc.
        bike.transform().setLocalEulerAngles({0.0f, kDisplayYaw, 0.0f});
        layout.motors.emplace_back(bike);
        GameObject& block = addDisplayEngine(world, models, ("ShowMesin" + std::to_string(index)).c_str(), index);
        block.transform().setLocalEulerAngles({0.0f, kDisplayYaw, 0.0f});
        // Hidden only after it is fully built and turned. Its handle still goes into the list,
        // because the room needs to reach engines that are not on view.
        block.setActive(false);
        layout.engines.emplace_back(block);
    }
}

// Step 2: the top row: the way back and the balance (the neon over the door names the place).
void buildTopRow(engine::World& world, Layout& layout, ShowRoom& room) {
    GameObject& canvas = *layout.canvas;
    GameObject& back = button(world, canvas, "BackToLobby", "< LOBBY", "", {0.0f, 0.0f}, {24.0f, 20.0f}, {170.0f, 60.0f}, kBack, 24.0f);
    onClick(back, room, [](ShowRoom& r) { r.BackToLobby(); });
    // The same width and right margin as the side panel make the two line up. It ends at 20 + 60 =
    // 80, which leaves 16 units above the panel's top at 96.
    GameObject& purse = card(world, "ShowroomBalance", canvas, {1.0f, 0.0f}, {-24.0f, 20.0f}, {kSidePanelSize.x, 60.0f},
                             showroom::kPanel);
    label(world, purse, "ShowroomBalanceCaption", "KOIN", 22.0f, {0.0f, 0.5f}, {20.0f, 0.0f}, {90.0f, 40.0f},
          showroom::kMuted, engine::HorizontalAlign::Left);
    engine::Text& coins = label(world, purse, "ShowroomCoins", "", 32.0f, {1.0f, 0.5f}, {-20.0f, 0.0f}, {260.0f, 44.0f},
                                showroom::kGold, engine::HorizontalAlign::Right);
    // No balance is written here: the label starts empty and ScoreDisplay is given a handle to it.
    purse.addComponent<ScoreDisplay>().scoreText = engine::Handle<engine::Text>(coins);
}

// Step 3: the main panel: name, price or ownership, the two bars, and the buttons.
void buildMainPanel(engine::World& world, Layout& layout, ShowRoom& room, btnBeliMotor& buyer) {
    GameObject& panel = card(world, "UIShowRoom", *layout.canvas, {1.0f, 0.0f}, kSidePanelOffset, kSidePanelSize,
                             showroom::kPanel);
    // The room gets handles to the parts of the panel it has to reach later, here and through the
    // rest of this function. Captions that stay fixed, such as ENGINE and AERO, are not handed
    // over.
    room.UIShowRoom = engine::ObjectHandle(panel);
    room.bikeName = engine::Handle<engine::Text>(
        label(world, panel, "bikeName", "", 38.0f, {0.5f, 0.0f}, {0.0f, 14.0f}, {370.0f, 50.0f}));
    room.motorPriceText = engine::Handle<engine::Text>(
        label(world, panel, "motorPriceText", "", 24.0f, {0.5f, 0.0f}, {0.0f, 64.0f}, {370.0f, 34.0f}, showroom::kGold));
    label(world, panel, "EngineStatsCaption", "ENGINE", 20.0f, {0.0f, 0.0f}, {20.0f, 110.0f}, {100.0f, 28.0f},
          showroom::kMuted, engine::HorizontalAlign::Left);
    room.EngineStats = engine::Handle<engine::Image>(
        showroom::bar(world, panel, "EngineStats", {120.0f, 114.0f}, {260.0f, 20.0f}, showroom::kAccent));
    label(world, panel, "AeroDynamicStatsCaption", "AERO", 20.0f, {0.0f, 0.0f}, {20.0f, 146.0f}, {100.0f, 28.0f},
          showroom::kMuted, engine::HorizontalAlign::Left);
    room.AeroDynamicStats = engine::Handle<engine::Image>(
        showroom::bar(world, panel, "AeroDynamicStats", {120.0f, 150.0f}, {260.0f, 20.0f}, {0.2f, 0.85f, 1.0f, 1.0f}));

    // Two columns of buttons; buy and use share a place (a motorcycle is owned or it is not).
    const glm::vec2 size{172.0f, 76.0f};
    // Both columns fit the 400 wide panel: the left runs from 20 to 192, the right from 208 to
    // 380. Rows are 76 high with 12 between them, and the last ends at 370 + 76 = 446 of the
    // panel's 470.
    const float left = 20.0f, right = 208.0f, row1 = 194.0f, row2 = 282.0f, row3 = 370.0f;
    GameObject& buy = button(world, panel, "btnBeliMotor", "BELI", priceLine(GaragePurchase::BuyMotor), {0.0f, 0.0f},
                             {left, row1}, size, kBuy);
    // Two controllers are involved with this button: the room holds its object, while a click goes
    // to the purchase controller. The room's field has the same name as that controller's class
    // but is only an object handle.
    room.btnBeliMotor = engine::ObjectHandle(buy);
    onClick(buy, buyer, [](btnBeliMotor& b) { b.BeliMotor(); });
    // Laid on exactly the same spot as the buy button, and both are left active here. The room
    // holds both objects, and only one of them may be active at a time or they cover each other.
    GameObject& use = button(world, panel, "btnPakaiMotor", "PAKAI", "pakai untuk balap", {0.0f, 0.0f}, {left, row1},
                             size, kUse);
    room.btnPakaiMotor = engine::ObjectHandle(use);
    onClick(use, room, [](ShowRoom& r) { r.Pakaimotor(); });
    // The caption joins the rental price and the number of races it lasts, so a price of 100 and 3
    // races would read "100 koin / 3x" in outline. The room gets no handle to this button, unlike
    // its neighbours.
    GameObject& rent = button(world, panel, "SewaMotor", "SEWA",
                              priceLine(GaragePurchase::RentMotor) + " / " + std::to_string(kRentalRaces) + "x",
                              {0.0f, 0.0f}, {right, row1}, size, kRent);
    onClick(rent, buyer, [](btnBeliMotor& b) { b.SewaMotor(); });

    GameObject& upgrade = button(world, panel, "btnUpgradeMotor", "UPGRADE", "stat motor", {0.0f, 0.0f}, {left, row2},
                                 size, kTune);
    room.btnUpgradeMotor = engine::ObjectHandle(upgrade);
    onClick(upgrade, room, [](ShowRoom& r) { r.ShowEngineUpgrade(); });
    GameObject& rented = button(world, panel, "PakaiSewa", "Pakai Sewa", "motor sewaan", {0.0f, 0.0f}, {right, row2},
                                size, kUse, 24.0f);
    room.btnPakaiSewa = engine::ObjectHandle(rented);
    // The caption's text is handed over besides the button itself, so the room can change the
    // wording as well as reach the object.
    room.pakaiSewaText = engine::Handle<engine::Text>(showroom::buttonCaption(rented));
    onClick(rented, room, [](ShowRoom& r) { r.PakaiSewa(); });

    GameObject& view = button(world, panel, "btnSwitch", "Motor", "ganti: motor / mesin", {0.0f, 0.0f}, {left, row3},
                              size, kPlain);
    // Unlike the other btn fields, this one is the caption's text and not the button's object; it
    // cannot be used to hide the button.
    room.btnSwitch = engine::Handle<engine::Text>(showroom::buttonCaption(view));
    onClick(view, room, [](ShowRoom& r) { r.SwitchObject(); });
    GameObject& next = button(world, panel, "ShowNextMotor", "NEXT  >", "motor berikutnya", {0.0f, 0.0f}, {right, row3},
                              size, kPlain);
    onClick(next, room, [](ShowRoom& r) { r.ShowNextMotor(); });
}

// Step 4: the turning buttons down the left edge, outside the panels, so the model can be
// turned from every panel.
void buildTurnButtons(engine::World& world, Layout& layout, ShowRoom& room) {
    // Centred 70 above the middle of the window, so it spans about 165 to 415. That keeps it below
    // the lobby button, which ends at 80, and above the tuning strip, which starts at 720 - 14 -
    // 126 = 580.
    GameObject& column = card(world, "TurnControls", *layout.canvas, {0.0f, 0.5f}, {24.0f, -70.0f}, {96.0f, 250.0f},
                              showroom::kPanel);
    label(world, column, "TurnControlsCaption", "PUTAR", 18.0f, {0.5f, 0.0f}, {0.0f, 8.0f}, {90.0f, 24.0f}, showroom::kMuted);
    // With a height of 62 and a step of 70 the three buttons end at 98, 168 and 238, inside the
    // column's 250.
    const glm::vec2 size{76.0f, 62.0f};
    GameObject& left = button(world, column, "PutarKiri", "<<", "", {0.5f, 0.0f}, {0.0f, 36.0f}, size, kPlain, 28.0f);
    onClick(left, room, [](ShowRoom& r) { r.PutarKiri(); });
    GameObject& stop = button(world, column, "StopPutar", "STOP", "", {0.5f, 0.0f}, {0.0f, 106.0f}, size, kBack, 20.0f);
    onClick(stop, room, [](ShowRoom& r) { r.StopPutar(); });
    GameObject& right = button(world, column, "PutarKanan", ">>", "", {0.5f, 0.0f}, {0.0f, 176.0f}, size, kPlain, 28.0f);
    onClick(right, room, [](ShowRoom& r) { r.PutarKanan(); });
}

// Step 5: one engine-upgrade panel per motorcycle in the main panel's place, each with its own
// stat store showing its model's motor type, its four rows and the way back.
void buildUpgradePanels(engine::World& world, Layout& layout, ShowRoom& room, PurchasingSystem& purchases) {
    struct Row {
        const char* stat;     // ENGINE ...
        const char* meaning;  // what a level does
        const char* button;   // the button's name, after the operation it calls
        // A pointer to the purchase method lets one loop build all four rows. Every operation
        // therefore has to take the motor type as its only argument.
        void (PurchasingSystem::*operation)(const std::string&);
    };
    // The order here is tied to the levels and shaken arrays below, which are matched to it by
    // position. Moving or adding a row means changing those two in the same way, or a level would
    // be written to another stat's field.
    const std::array<Row, 4> rows{{
        {"ENGINE", "grip saat start", "UpgradeEngine", &PurchasingSystem::UpgradeEngine},
        {"BAN", "tenaga mesin", "UpgradeBan", &PurchasingSystem::UpgradeBan},
        {"SHOCK", "bobot lebih ringan", "UpgradeShock", &PurchasingSystem::UpgradeShock},
        {"FRAME", "bobot lebih ringan", "UpgradeFrame", &PurchasingSystem::UpgradeFrame},
    }};
    for (int index = 0; index < kMotorCount; ++index) {
        const std::string suffix = std::to_string(index);
        // This one string is used both as the type the stat store shows and as the argument of the
        // four purchases. They have to stay the same, or a level bought in this panel would be
        // bought for another motorcycle than the one it shows.
        const std::string motorType = motorTuning(index).motorType;
        GameObject& panel = card(world, "UIEngineUpgrade" + suffix, *layout.canvas, {1.0f, 0.0f}, kSidePanelOffset,
                                 kSidePanelSize, showroom::kPanel);
        label(world, panel, "UpgradeTitle" + suffix, "UPGRADE", 34.0f, {0.5f, 0.0f}, {0.0f, 14.0f}, {370.0f, 44.0f},
              showroom::kAccent);
        label(world, panel, "UpgradeBikeName" + suffix,
              std::string(motorCatalogueEntry(index).name) + "  -  " + priceLine(GaragePurchase::StatLevel) + " / level",
              22.0f, {0.5f, 0.0f}, {0.0f, 56.0f}, {370.0f, 32.0f});
        // Made before the stat store, which is given a handle to it below. Each panel has its own
        // pair, so the panels do not share a shaker.
        auto& shaker = panel.addComponent<ShakeObject>();
        auto& stats = panel.addComponent<StatsEngine>();
        stats.typeMotor = motorType;
        stats.SO = engine::Handle<ShakeObject>(shaker);
        // Addresses of the store's own fields, so the loop can fill them by row number. They are
        // used only inside this iteration, while the reference to the store is at hand.
        engine::Handle<engine::Text>* levels[] = {&stats.engineStatText, &stats.banStatText, &stats.shockStatText,
                                                  &stats.frameStatText};
        engine::ObjectHandle* shaken[] = {&stats.ObjectStatEngine, &stats.ObjectStatBan, &stats.ObjectStatShock,
                                          &stats.ObjectStatFrame};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Rows start at 100, 172, 244 and 316. Each is 64 high, so the last ends at 380, and
            // the back button starts at 470 - 14 - 60 = 396. A fifth row at this spacing would run
            // into it.
            const float y = 100.0f + 72.0f * static_cast<float>(r);
            GameObject& row = card(world, std::string(rows[r].button) + "Row" + suffix, panel, {0.5f, 0.0f}, {0.0f, y},
                                   {370.0f, 64.0f}, {0.1f, 0.1f, 0.2f, 0.9f});
            label(world, row, std::string(rows[r].stat) + "Caption" + suffix, rows[r].stat, 24.0f, {0.0f, 0.0f},
                  {14.0f, 4.0f}, {150.0f, 32.0f}, glm::vec4(1.0f), engine::HorizontalAlign::Left);
            label(world, row, std::string(rows[r].stat) + "Meaning" + suffix, rows[r].meaning, 16.0f, {0.0f, 0.0f},
                  {14.0f, 34.0f}, {170.0f, 24.0f}, showroom::kMuted, engine::HorizontalAlign::Left);
            engine::Text& level = label(world, row, std::string(rows[r].button) + "Level" + suffix, "+0", 22.0f,
                                        {0.0f, 0.5f}, {170.0f, 0.0f}, {86.0f, 44.0f}, showroom::kGold);
            *levels[r] = engine::Handle<engine::Text>(level);
            *shaken[r] = engine::ObjectHandle(level.gameObject());
            // The button's name has no index suffix, so it is the same in every upgrade panel. A
            // search by name must start from the panel or from the suffixed row to find the right
            // one.
            GameObject& raise = button(world, row, rows[r].button, "+1", "", {1.0f, 0.5f}, {-10.0f, 0.0f},
                                       {92.0f, 50.0f}, kBuy, 26.0f);
            const auto operation = rows[r].operation;
            // Both values are captured by copy, since the table and the string are gone long
            // before the first click. The purchase controller then gets the motor type of the
            // panel the button sits in.
            onClick(raise, purchases, [operation, motorType](PurchasingSystem& p) { (p.*operation)(motorType); });
        }
        GameObject& back = button(world, panel, "ShowGarage", "< KEMBALI", "", {0.5f, 1.0f}, {0.0f, -14.0f},
                                  {220.0f, 60.0f}, kBack, 22.0f);
        onClick(back, room, [](ShowRoom& r) { r.ShowGarage(); });
        // All the upgrade panels share the main panel's place, so each is hidden once complete and
        // the showroom opens with the main panel alone there.
        panel.setActive(false);
        layout.upgradePanels.emplace_back(panel);
    }
}

// A skin's preview as the UI draws it: the skin texture over a grey ground, as it lies over
// the paint. Made once per skin for the process.
const engine::UiImage* skinPreview(std::size_t skin) {
    // The array lives as long as the process and never moves, so the returned pointers stay good
    // for the images that hold them, even when the scene is built again. The index must be below
    // kSkins.size(); it is not checked.
    static std::array<engine::UiImage, kSkins.size()> previews;
    engine::UiImage& image = previews[skin];
    // A revision of zero marks a preview not made yet. Without this early return a second call
    // would redo the loading and the mixing.
    if (image.revision != 0) return &image;
    const engine::TexturePtr texture = loadSkin(kSkins[skin].name);
    // The revision is still zero here, so a texture that failed to load is tried again on the next
    // call. The caller has to cope with null.
    if (!texture) return nullptr;
    image.width = texture->width();
    image.height = texture->height();
    image.pixels = texture->pixels();
    // Laid over a mid grey at the half opacity the body shows it with.
    for (std::size_t p = 0; p + 3 < image.pixels.size(); p += 4) {
        // For a fully opaque pixel alpha is 0.5, so a channel of 200 becomes 110 * 0.5 + 200 * 0.5
        // = 155. A fully clear pixel becomes plain 110. The highest possible result is 182.5, so
        // the cast back to a byte cannot overflow; it drops the fraction.
        const float alpha = 0.5f * static_cast<float>(image.pixels[p + 3]) / 255.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            const float mixed = 110.0f * (1.0f - alpha) + static_cast<float>(image.pixels[p + c]) * alpha;
            image.pixels[p + c] = static_cast<std::uint8_t>(mixed);
        }
        // The grey ground is already mixed in, so the pixel is made opaque. Leaving the old alpha
        // would blend it a second time when the UI draws it.
        image.pixels[p + 3] = 255;
    }
    // Set last, after size and pixels are ready, because it is what tells later calls that the
    // preview can be used.
    image.revision = 1;
    return &image;
}

// Step 6: the body-tuning strip (skins and rim colours) and the engine-tuning strip (bore-up),
// in the same place along the bottom left: the showroom shows one or the other.
void buildTuningStrips(engine::World& world, Layout& layout, ShowRoom& room, buttonModif& body, mesinModif& engineTune) {
    GameObject& skins = card(world, "BodyModif", *layout.canvas, {0.0f, 1.0f}, kStripOffset, kStripSize, showroom::kPanel);
    room.BodyModif = engine::ObjectHandle(skins);
    label(world, skins, "BodyModifTitle", "BODY & VELG", 22.0f, {0.0f, 0.0f}, {18.0f, 6.0f}, {300.0f, 30.0f},
          showroom::kAccent, engine::HorizontalAlign::Left);
    label(world, skins, "BodyModifPrice", priceLine(GaragePurchase::BodySkin) + " per item", 20.0f, {1.0f, 0.0f},
          {-18.0f, 6.0f}, {300.0f, 30.0f}, showroom::kGold, engine::HorizontalAlign::Right);
    for (std::size_t s = 0; s < kSkins.size(); ++s) {
        // The object's name is the label without its spaces, so a label "A B" gives "SkinAB". Two
        // labels that differ only in spaces would get the same name.
        std::string name = "Skin";
        for (const char c : kSkins[s].label) {
            if (c != ' ') name += c;
        }
        // Swatches are 110 wide at a step of 118. A fifth would end at 16 + 472 + 110 = 598, just
        // short of the rim buttons at 618, so five is the most this row can hold.
        GameObject& swatch = card(world, name, skins, {0.0f, 0.0f}, {16.0f + 118.0f * static_cast<float>(s), 36.0f},
                                  {110.0f, 82.0f}, {0.14f, 0.14f, 0.24f, 1.0f});
        // A card is used in place of a button because the swatch holds a picture; the Button
        // component is what makes it clickable.
        swatch.addComponent<engine::Button>();
        GameObject& preview = ui::placed(world, name + "Preview", swatch, {0.5f, 0.0f}, {0.0f, 5.0f}, {100.0f, 48.0f});
        auto& picture = preview.addComponent<engine::Image>();
        picture.sprite = skinPreview(s);
        // White leaves the preview's own colours as they are. With no preview a dark grey patch
        // takes its place, and the swatch can still be clicked.
        picture.colour = picture.sprite != nullptr ? glm::vec4(1.0f) : glm::vec4(0.3f, 0.3f, 0.35f, 1.0f);
        // The picture covers much of the swatch, so it must let clicks through to the button
        // beneath it.
        picture.raycastTarget = false;
        label(world, swatch, name + "Name", std::string(kSkins[s].label), 16.0f, {0.5f, 1.0f}, {0.0f, -2.0f},
              {104.0f, 26.0f});
        // Copied into a string that the click handler then captures by value, so the handler does
        // not depend on anything local to this loop.
        const std::string skin(kSkins[s].name);
        onClick(swatch, body, [skin](buttonModif& b) { b.changeTexttureBody(skin); });
    }
    // Black is drawn a dark grey, so it reads on the dark card.
    const glm::vec4 rimColours[] = {{0.85f, 0.1f, 0.1f, 1.0f}, {0.15f, 0.3f, 0.95f, 1.0f}, {1.0f, 0.85f, 0.05f, 1.0f},
                                    {0.2f, 0.2f, 0.22f, 1.0f}};
    // Names and colours are matched to kVelgColours by position. Both lists must keep its order
    // and have at least as many entries, or the loop reads past their end.
    const char* rimNames[] = {"VelgRed", "VelgBlue", "VelgYellow", "VelgBlack"};
    for (std::size_t c = 0; c < kVelgColours.size(); ++c) {
        // Two columns, filled row by row: entry 3 has c % 2 = 1 and c / 2 = 1, so it lies at 710,
        // 80. It ends at 796 by 118, inside the strip's 812 by 126.
        const glm::vec2 at{618.0f + 92.0f * static_cast<float>(c % 2), 36.0f + 44.0f * static_cast<float>(c / 2)};
        std::string caption(kVelgColours[c].label);
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& letter : caption) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        GameObject& rim = button(world, skins, rimNames[c], caption, "", {0.0f, 0.0f}, at, {86.0f, 38.0f},
                                 rimColours[c], 17.0f);
        const std::string colour(kVelgColours[c].color);
        onClick(rim, body, [colour](buttonModif& b) { b.changeColorVelgn(colour); });
    }

    GameObject& tune = card(world, "MesinModif", *layout.canvas, {0.0f, 1.0f}, kStripOffset, kStripSize, showroom::kPanel);
    room.MesinModif = engine::ObjectHandle(tune);
    label(world, tune, "MesinModifTitle", "BORE UP MESIN", 22.0f, {0.0f, 0.0f}, {18.0f, 6.0f}, {300.0f, 30.0f},
          showroom::kAccent, engine::HorizontalAlign::Left);
    label(world, tune, "BoreUpValueCaption", "bore up", 18.0f, {0.0f, 0.0f}, {30.0f, 38.0f}, {180.0f, 26.0f},
          showroom::kMuted, engine::HorizontalAlign::Left);
    engine::Text& value = label(world, tune, "powerUpText", "0", 44.0f, {0.0f, 0.0f}, {30.0f, 64.0f}, {180.0f, 52.0f},
                                showroom::kGold, engine::HorizontalAlign::Left);
    label(world, tune, "BlowEngineCaption", "peluang mesin jebol", 18.0f, {0.0f, 0.0f}, {230.0f, 38.0f},
          {240.0f, 26.0f}, showroom::kMuted, engine::HorizontalAlign::Left);
    engine::Text& chance = label(world, tune, "blowEngineText", "0 %", 44.0f, {0.0f, 0.0f}, {230.0f, 64.0f},
                                 {220.0f, 52.0f}, {1.0f, 0.4f, 0.35f, 1.0f}, engine::HorizontalAlign::Left);
    auto& labels = tune.addComponent<mesinmodifUI>();
    labels.powerUpText = engine::Handle<engine::Text>(value);
    labels.blowEngineText = engine::Handle<engine::Text>(chance);
    // The link runs from the controller to the labels on the strip, so the bore-up controller can
    // reach both numbers without knowing the layout.
    engineTune.mesinmodifui = engine::Handle<mesinmodifUI>(labels);
    GameObject& bore = button(world, tune, "BoreUP", "BORE UP", priceLine(GaragePurchase::BoreUp), {1.0f, 0.5f},
                              {-24.0f, 12.0f}, {230.0f, 78.0f}, kBuy, 28.0f);
    onClick(bore, engineTune, [](mesinModif& m) { m.BoreUP(); });
    // This strip lies exactly over the body strip, so only one may be active. The body strip is
    // left showing, which goes with buildStage hiding the engines.
    tune.setActive(false);
}

// Step 7: the dialogs over everything: the one confirmation every purchase uses, the
// not-enough-money panel and the purchase result.
void buildDialogs(engine::World& world, Layout& layout) {
    GameObject& confirmCard = showroom::modal(world, *layout.canvas, std::string(kConfirmPanelName), {600.0f, 300.0f});
    // The modal helper returns the inner card, and the whole dialog is the card's parent. The
    // parent is kept because switching only the card would leave the rest of the dialog in place.
    // The other two dialogs do the same.
    layout.confirm = &confirmCard.transform().parent()->gameObject();
    label(world, confirmCard, "ConfirmTitle", "KONFIRMASI", 32.0f, {0.5f, 0.0f}, {0.0f, 18.0f}, {560.0f, 44.0f},
          showroom::kAccent);
    // Empty until a purchase asks its question. Layout keeps no handle to this text and
    // shareDialog does not pass one on, so it has to be found by its constant name.
    label(world, confirmCard, std::string(kConfirmTextName), "", 28.0f, {0.5f, 0.0f}, {0.0f, 76.0f}, {540.0f, 100.0f});
    GameObject& yes = button(world, confirmCard, std::string(kConfirmYesName), "YA", "beli", {0.0f, 1.0f},
                             {50.0f, -24.0f}, {220.0f, 84.0f}, kUse, 30.0f);
    GameObject& no = button(world, confirmCard, std::string(kConfirmNoName), "BATAL", "tidak jadi", {1.0f, 1.0f}, {-50.0f, -24.0f},
                            {220.0f, 84.0f}, kBack, 28.0f);
    layout.confirmYes = engine::Handle<engine::Button>(yes.getComponent<engine::Button>());
    layout.confirmNo = engine::Handle<engine::Button>(no.getComponent<engine::Button>());

    GameObject& shortCard = showroom::modal(world, *layout.canvas, std::string(kKurangDuitPanelName), {560.0f, 260.0f});
    layout.kurangDuit = &shortCard.transform().parent()->gameObject();
    label(world, shortCard, "KurangDuitTitle", "UANG KURANG", 32.0f, {0.5f, 0.0f}, {0.0f, 18.0f}, {520.0f, 44.0f},
          showroom::kAccent);
    label(world, shortCard, "KurangDuitText", "Koin kamu belum cukup.  Menang balap dulu!", 24.0f, {0.5f, 0.0f},
          {0.0f, 70.0f}, {500.0f, 80.0f});
    GameObject& close = button(world, shortCard, "CloseKurangDuit", "OK", "", {0.5f, 1.0f}, {0.0f, -22.0f},
                               {200.0f, 66.0f}, kRent, 28.0f);
    // The handler sits on the button itself and is given the whole dialog's panel, not just the
    // card.
    close.addComponent<kurangDuitHandler>().m_panel = engine::ObjectHandle(*layout.kurangDuit);

    GameObject& resultCard = showroom::modal(world, *layout.canvas, "ResultBeli", {560.0f, 260.0f});
    layout.result = &resultCard.transform().parent()->gameObject();
    label(world, resultCard, "ResultBeliTitle", "GARASI", 32.0f, {0.5f, 0.0f}, {0.0f, 18.0f}, {520.0f, 44.0f},
          showroom::kAccent);
    layout.resultText = engine::Handle<engine::Text>(
        label(world, resultCard, "ResultBeliText", "", 28.0f, {0.5f, 0.0f}, {0.0f, 70.0f}, {500.0f, 80.0f}));
    GameObject& ok = button(world, resultCard, "CloseResultBeli", "OK", "", {0.5f, 1.0f}, {0.0f, -22.0f},
                            {200.0f, 66.0f}, kRent, 28.0f);
    // A handle of its own is captured, not the layout, which is a local of buildShowroomScene and
    // gone by the time anyone clicks. The handle can come back null if the panel has been
    // destroyed, hence the check in the handler.
    const engine::ObjectHandle resultPanel(*layout.result);
    if (auto* press = ok.getComponent<engine::Button>()) {
        press->onClick.add([resultPanel] {
            if (GameObject* shown = resultPanel.get()) shown->setActive(false);
        });
    }
}

// Step 8: the purchase controllers share the one dialog: its panel, its two buttons and the
// not-enough-money panel.
template <typename Controller>
void shareDialog(Controller& controller, const Layout& layout, engine::ObjectHandle& panelField) {
    // The same two buttons go to four controllers, so a click on YA or BATAL is not tied to one
    // kind of purchase by the layout. The panel field comes in as an argument because the
    // controllers name it differently: m_PanelConfirm in PurchasingSystem, m_PanelSwitch in the
    // others.
    controller.m_AddButton = layout.confirmYes;
    controller.m_RejectButton = layout.confirmNo;
    panelField = engine::ObjectHandle(*layout.confirm);
    controller.m_PanelKurangDuit = engine::ObjectHandle(*layout.kurangDuit);
}

}  // namespace

// Builds the whole scene in a fixed order: stage, canvas, controllers, panels, dialogs, and last
// the links between them. Each step reads what earlier ones left in the layout, which is dropped
// at the end; what must last is held by the world's objects and by handles in the components.
void buildShowroomScene(engine::World& world) {
    Layout layout;
    buildStage(world, layout);

    GameObject& canvas = world.createObject("ShowroomCanvas");
    canvas.addComponent<engine::Canvas>();
    layout.canvas = &canvas;
    // The controllers first, so the panels can bind their buttons to them; they start after
    // the whole scene is laid out.
    GameObject& controllers = world.createObject("ShowroomControllers");
    // These references stay in use to the end of the function, while more components are added to
    // the same object, so the code relies on a component keeping its address.
    auto& room = controllers.addComponent<ShowRoom>();
    auto& buyer = controllers.addComponent<btnBeliMotor>();
    auto& purchases = controllers.addComponent<PurchasingSystem>();
    auto& engineTune = controllers.addComponent<mesinModif>();
    auto& body = controllers.addComponent<buttonModif>();
    controllers.addComponent<BannerAdExample>();  // the mediation network's banner, top centre

    buildTopRow(world, layout, room);
    buildMainPanel(world, layout, room, buyer);
    buildTurnButtons(world, layout, room);
    buildUpgradePanels(world, layout, room, purchases);
    buildTuningStrips(world, layout, room, body, engineTune);
    // Has to run before the shareDialog calls and the result panel's handle below, since they
    // dereference the panels it creates.
    buildDialogs(world, layout);

    // The room receives the three lists in the same catalogue order, so one index selects a
    // motorcycle, its engine and its upgrade panel.
    room.Motor = layout.motors;
    room.Mesin = layout.engines;
    room.UIEngineUpgrade = layout.upgradePanels;
    shareDialog(buyer, layout, buyer.m_PanelSwitch);
    // Only the buy and rent controller is given the result panel and its text; the other three
    // share just the confirmation and the not-enough-money panel.
    buyer.m_PanelResultBeli = engine::ObjectHandle(*layout.result);
    buyer.m_textResultbeli = layout.resultText;
    shareDialog(purchases, layout, purchases.m_PanelConfirm);
    shareDialog(engineTune, layout, engineTune.m_PanelSwitch);
    shareDialog(body, layout, body.m_PanelSwitch);

    auto& follow = controllers.addComponent<TurntableFollow>();
    follow.showroom = engine::Handle<ShowRoom>(room);
    // The stage may come back without a turntable. The handle then stays empty, while the
    // component is still added with its link to the room.
    if (layout.stage.turntable != nullptr) follow.disc = engine::ObjectHandle(*layout.stage.turntable);
    controllers.addComponent<TuningOnShow>().showroom = engine::Handle<ShowRoom>(room);
}

}  // namespace game
