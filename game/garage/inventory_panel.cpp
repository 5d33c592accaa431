// The lobby's inventory panel. See inventory_panel.h.
#include "game/garage/inventory_panel.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/garage/motor_catalogue.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/race/motor_tuning.h"
#include "game/ui/menu.h"
#include "game/ui/widget_kit.h"
#include "game/garage/velg_init.h"

namespace game {

namespace {

using engine::GameObject;

// Builds the inventory menu and the text it shows. buildInventoryPanel lays out a card with a
// heading, an empty list label and two buttons, hands the label to an InventoryPanel component and
// hides the panel. Enabling the panel runs Refresh, which replaces the label's whole text with the
// result of inventoryText. That function takes ownership from the player record and the stats,
// rental, bore-up, skin and rims from the profile store, so the panel holds no copy that could go
// stale between openings.
const glm::vec4 kPanelColour{0.04f, 0.04f, 0.1f, 0.95f};  // the lobby captions must not show through
const glm::vec4 kAccent{1.0f, 0.55f, 0.1f, 1.0f};
const glm::vec4 kBackColour{0.2f, 0.45f, 0.9f, 0.95f};
const glm::vec4 kShowroomColour{0.85f, 0.35f, 0.1f, 0.95f};

// The catalogue motorcycles the current player owns, in catalogue order (motor 0 always).
std::vector<int> ownedMotors() {
    std::vector<int> owned;
    for (int index = 0; index < kMotorCount; ++index) {
        // Motor 0 is listed even with no player record; the others need a record that names them.
        if (index == 0 || (Launcher::player && Launcher::player->getItems().isMotorOwned(index))) owned.push_back(index);
    }
    return owned;
}

// Levels are stored by motor type, not by index: the key joins the stat with the type from
// motorTuning, so motorcycles that share a type show the same levels.
std::string statLine(int index) {
    const auto& store = engine::profileStore();
    const std::string_view type = motorTuning(index).motorType;
    struct StatName {
        std::string_view key;
        const char* shown;
    };
    constexpr StatName kStats[] = {
        {keys::kEngineStat, "Mesin"}, {keys::kBanStat, "Ban"}, {keys::kShockStat, "Shock"}, {keys::kFrameStat, "Frame"}};
    std::string line;
    for (const StatName& stat : kStats) {
        // The gap goes in front of every entry but the first, giving for example "Mesin 2  Ban 1
        // Shock 0  Frame 3".
        if (!line.empty()) line += "  ";
        line += std::string(stat.shown) + " " + std::to_string(store.readInt(keys::statKey(stat.key, type)));
    }
    return line;
}

// Tests the value rather than the key's presence, so a stored empty text also takes the fallback.
std::string textOr(std::string_view key, std::string_view fallback) {
    std::string value = engine::profileStore().readText(key);
    return value.empty() ? std::string(fallback) : value;
}

GameObject& card(engine::World& world, const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 offset,
                 glm::vec2 size, glm::vec4 colour) {
    GameObject& object = ui::placed(world, name, parent, anchor, offset, size);
    auto& face = object.addComponent<engine::Image>();
    face.sprite = &ui::roundedSprite();
    face.colour = colour;
    return object;
}

// `name` is more than a label: the lobby's handler binds buttons by it, and no click action is
// attached here. Only `shown` can be reworded freely.
GameObject& labelledButton(engine::World& world, GameObject& parent, const char* name, const char* shown, glm::vec2 offset,
                           glm::vec4 colour) {
    GameObject& object = card(world, name, parent, {0.5f, 1.0f}, offset, {220.0f, 64.0f}, colour);
    object.addComponent<engine::Button>();
    ui::caption(world, object, std::string(name) + "Caption", shown, 26.0f);
    return object;
}

}  // namespace

std::string inventoryText() {
    const auto& store = engine::profileStore();
    const int selected = storedSelectedMotor();
    std::string text;
    for (const int index : ownedMotors()) {
        text += motorCatalogueEntry(index).name;
        // The mark compares catalogue indices. When the selected motorcycle is both owned and
        // rented, its own line and the rental line both carry it.
        if (index == selected) text += "  [dipakai]";
        text += "\n    " + statLine(index) + "\n";
    }
    if (store.has(keys::kSewa)) {
        const int rented = store.readInt(keys::kSewa);
        // The stored index is clamped before the lookup, so a value outside the catalogue still
        // yields a name. The comparison with the selected motorcycle uses the number as stored.
        text += "Sewa: " + std::string(motorCatalogueEntry(clampedMotorIndex(rented)).name) + ", " +
                std::to_string(store.readInt(keys::kSewaRemain)) + " balapan lagi";
        if (rented == selected) text += "  [dipakai]";
        text += "\n";
    } else {
        text += "Sewa: -\n";
    }
    text += "Bore up: " + std::to_string(store.readInt(keys::kBoreup)) + "\n";
    std::string body = textOr(keys::kMotorBody, keys::kDefaultMotorBody);
    // The folder prefix is 5 characters long: "Skin/striping icon" is shown as "striping icon". A
    // name without the prefix is left whole.
    if (body.starts_with("Skin/")) body.erase(0, 5);
    text += "Body: " + body + "    Velg: " + std::string(velgLabel(textOr(keys::kVelgColor, keys::kDefaultVelgColor)));
    return text;
}

void InventoryPanel::onEnable() { Refresh(); }

// Does nothing while the label handle is empty, so a call that comes before buildInventoryPanel
// has set it is harmless.
void InventoryPanel::Refresh() {
    if (engine::Text* shown = listText.get()) shown->text = inventoryText();
}

GameObject& buildInventoryPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = world.createObject("inventory", &canvas);
    panel.addComponent<engine::RectTransform>().stretchToParent();
    auto& menu = panel.addComponent<Menu>();
    menu.menuName = "inventory";
    GameObject& box = card(world, "inventoryCard", panel, {0.5f, 0.58f}, {0.0f, 0.0f}, {820.0f, 440.0f}, kPanelColour);
    GameObject& heading = ui::placed(world, "inventoryTitle", box, {0.5f, 0.0f}, {0.0f, 30.0f}, {760.0f, 56.0f});
    ui::caption(world, heading, "inventoryTitleText", "INVENTORY", 44.0f, kAccent);
    GameObject& list = ui::placed(world, "inventoryBody", box, {0.5f, 0.52f}, {0.0f, 0.0f}, {740.0f, 260.0f});
    auto& listText = ui::caption(world, list, "inventoryList", "", 23.0f, {0.9f, 0.9f, 0.95f, 1.0f},
                                 engine::HorizontalAlign::Left, true);
    // Aligned to the top, so the lines run down from under the heading however many motorcycles
    // are listed.
    listText.vertical = engine::VerticalAlign::Top;
    // The two buttons sit 250 apart and are 220 wide, which leaves a gap of 30 between them; a
    // wider button needs larger offsets.
    labelledButton(world, box, "ShowRoom", "SHOWROOM", {-125.0f, -24.0f}, kShowroomColour);
    labelledButton(world, box, "Lobby", "BACK", {125.0f, -24.0f}, kBackColour);
    panel.addComponent<InventoryPanel>().listText = engine::Handle<engine::Text>(listText);
    // Hidden once everything is in place. The list label is still empty here and gets its text
    // when the menu is opened.
    panel.setActive(false);
    return panel;
}

}  // namespace game
