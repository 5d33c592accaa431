// The showroom. See show_room.h.
#include "game/garage/show_room.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/garage/garage_prices.h"
#include "game/garage/motor_catalogue.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"

namespace game {

namespace {

// Drives the showroom from one index and one view name: selectedIndex picks the motorcycle,
// selectedObject whether its body or its engine model is on show. Start-up and paging both go
// through showIndex, which resets labels, bars, buttons and models and returns to the motorcycle
// view. Ownership is read afresh from the launcher's player there, while the choice for racing
// reaches the profile store only through Pakaimotor and PakaiSewa. The turning methods set just a
// flag and a direction, which onUpdate applies frame by frame. Models and panels missing from the
// layout are skipped.
constexpr const char* kMotorView = "Motor";
constexpr const char* kEngineView = "Mesin";
constexpr const char* kOwnedText = "sudah beli";

void setShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.get()) object->setActive(shown);
}

// The entry of `list` at `index`, or nothing when the layout has none there.
const engine::ObjectHandle* entryAt(const std::vector<engine::ObjectHandle>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

void setShownAt(const std::vector<engine::ObjectHandle>& list, int index, bool shown) {
    if (const engine::ObjectHandle* entry = entryAt(list, index)) setShown(*entry, shown);
}

void setText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.get()) shown->text = text;
}

void setFill(const engine::Handle<engine::Image>& bar, float fraction) {
    if (engine::Image* image = bar.get()) {
        // An image without a fill mode is given a left-to-right one; a mode chosen in the layout
        // is kept. An engine value of 180 out of 300 fills the bar to 0.6.
        if (image->fill == engine::Image::Fill::None) image->fill = engine::Image::Fill::HorizontalFromLeft;
        image->fillAmount = fraction;
    }
}

// The body panel belongs to the models whose skin and rims can be changed.
bool hasBodyPanel(int index) { return index == 0 || index >= 4; }
// Stat panels exist for the base model and the top one.
bool hasUpgradePanel(int index) { return index == 0 || index == 3; }

std::string notOwnedPriceText() { return "Price " + coinsText(garagePrice(GaragePurchase::BuyMotor).price); }

}  // namespace

engine::Handle<ShowRoom> ShowRoom::Instance;

void ShowRoom::onStart() {
    setShown(UIShowRoom, true);
    for (const engine::ObjectHandle& panel : UIEngineUpgrade) setShown(panel, false);
    selectedIndex = storedSelectedMotor();
    Instance = this;
    showIndex(selectedIndex);
}

void ShowRoom::onDestroy() {
    // Cleared only while it still points here, so a showroom that has registered itself in the
    // meantime keeps its place.
    if (Instance.get() == this) Instance.reset();
}

void ShowRoom::onUpdate() {
    if (!putar) return;
    engine::GameObject* model = modelOnView();
    if (model == nullptr) return;
    // Any Arah other than "kanan" turns the other way. Scaling by the frame time keeps the turn
    // rate steady: at speed 50, a 0.02 s frame turns the model by 1 degree.
    const float direction = Arah == "kanan" ? 1.0f : -1.0f;
    model->transform().rotate({0.0f, direction * speed * world().time().deltaTime, 0.0f});
}

engine::GameObject* ShowRoom::modelOnView() const {
    const auto& models = selectedObject == kEngineView ? Mesin : Motor;
    const engine::ObjectHandle* entry = entryAt(models, selectedIndex);
    return entry != nullptr ? entry->get() : nullptr;
}

void ShowRoom::ShowNextMotor() {
    // Without display models, paging wraps at the catalogue size, so names and bars can still be
    // browsed. With four entries, index 3 is followed by 0.
    const int count = Motor.empty() ? kMotorCount : static_cast<int>(Motor.size());
    selectedIndex = selectedIndex + 1 >= count ? 0 : selectedIndex + 1;
    showIndex(selectedIndex);
}

void ShowRoom::showIndex(int index) {
    const MotorShowRoom record(index);
    setText(bikeName, record.Name);
    setFill(EngineStats, record.GetEngineStats());
    setFill(AeroDynamicStats, record.GetAeroStats());
    leaveEngineView();
    setShown(MesinModif, false);
    setShown(BodyModif, hasBodyPanel(index));
    showOwnership(index);
    showOnlyMotor(index);
}

void ShowRoom::leaveEngineView() {
    if (selectedObject == kEngineView) {
        // All engines are hidden, not just the one at selectedIndex, because ShowNextMotor has
        // already moved that index on before this runs.
        for (const engine::ObjectHandle& engineModel : Mesin) setShown(engineModel, false);
    }
    selectedObject = kMotorView;
    setText(btnSwitch, kMotorView);  // the label names the view on show
}

void ShowRoom::showOwnership(int index) {
    // Hidden up front and shown again only in the not-owned case below, so a motorcycle that is
    // both owned and rented offers just the normal use button.
    setShown(btnPakaiSewa, false);
    // Without a player there is no ownership to show: every action button is hidden and the price
    // label keeps its former text.
    if (!Launcher::player) {
        engine::logInfo("failed load players item");
        setShown(btnBeliMotor, false);
        setShown(btnUpgradeMotor, false);
        setShown(btnPakaiMotor, false);
        return;
    }
    ItemList& items = Launcher::player->getItems();
    if (items.isMotorOwned(index)) {
        setShown(btnBeliMotor, false);
        setShown(btnUpgradeMotor, hasUpgradePanel(index));
        setShown(btnPakaiMotor, true);
        setText(motorPriceText, kOwnedText);
        return;
    }
    setShown(btnBeliMotor, true);
    setShown(btnUpgradeMotor, false);
    setShown(btnPakaiMotor, false);
    setText(motorPriceText, notOwnedPriceText());
    if (items.diSewa(index)) {
        setShown(btnPakaiSewa, true);
        const int racesLeft = engine::profileStore().readInt(keys::kSewaRemain);
        setText(pakaiSewaText, "Pakai Sewa (" + std::to_string(racesLeft) + "x)");
    }
}

void ShowRoom::showOnlyMotor(int index) {
    // Walks the whole list instead of hiding just the previous model, so anything the layout left
    // visible is hidden too. An index beyond the list hides them all.
    for (int i = 0; i < static_cast<int>(Motor.size()); ++i) setShownAt(Motor, i, i == index);
}

void ShowRoom::Pakaimotor() {
    engine::profileStore().writeInt(keys::kSelectedMotor, selectedIndex);
    // Stays hidden only until showOwnership runs again: paging away and back brings it up even for
    // the motorcycle already selected.
    setShown(btnPakaiMotor, false);
}

void ShowRoom::PakaiSewa() {
    // The rental is tested again at the click, because the button's state dates from the last
    // showIndex.
    if (!Launcher::player || !Launcher::player->getItems().diSewa(selectedIndex)) return;
    engine::profileStore().writeInt(keys::kSelectedMotor, selectedIndex);
    setShown(btnPakaiSewa, false);
}

void ShowRoom::SwitchObject() {
    // Tested before any model is touched, so giving up here leaves the models and selectedObject
    // in agreement.
    if (btnSwitch.empty()) {
        engine::logInfo("btnSwitch null");
        return;
    }
    if (selectedObject == kEngineView) {
        setShownAt(Motor, selectedIndex, true);
        setShownAt(Mesin, selectedIndex, false);
        selectedObject = kMotorView;
        setText(btnSwitch, kMotorView);
        setShown(BodyModif, true);
        setShown(MesinModif, false);
    } else {
        setShownAt(Motor, selectedIndex, false);
        setShownAt(Mesin, selectedIndex, true);
        selectedObject = kEngineView;
        setText(btnSwitch, kEngineView);
        setShown(BodyModif, false);
        setShown(MesinModif, true);
    }
    // CB 100 has no skins or rims: its engine tuning is all it offers.
    if (selectedIndex == 1) {
        // Comes after both branches so that it overrides the panels they chose, whichever view is
        // now on show.
        setShown(BodyModif, false);
        setShown(MesinModif, true);
    }
}

void ShowRoom::ShowEngineUpgrade() {
    setShownAt(UIEngineUpgrade, selectedIndex, true);
    setShown(UIShowRoom, false);
}

void ShowRoom::ShowGarage() {
    setShown(UIShowRoom, true);
    // Closing every stat panel means this works without knowing which one was opened.
    for (const engine::ObjectHandle& panel : UIEngineUpgrade) setShown(panel, false);
}

void ShowRoom::Putar() {
    engine::logInfo("puter called ", Arah);
    // Turns in whatever direction Arah holds, which is why PutarKanan and PutarKiri set it before
    // calling this.
    putar = true;
}

void ShowRoom::PutarKanan() {
    Arah = "kanan";
    Putar();
}

void ShowRoom::PutarKiri() {
    Arah = "kiri";
    Putar();
}

void ShowRoom::StopPutar() { putar = false; }

void ShowRoom::BackToLobby() {
    engine::logInfo("BacktoLobby");
    // Done ahead of both ways out, so it happens whether the launcher leads back to the lobby or
    // the scene is loaded directly.
    if (RoomManager* rooms = RoomManager::Instance.get()) rooms->DestroyMe();
    if (Launcher* launcher = Launcher::instance.get()) {
        launcher->BackToLobby();
    } else {
        world().loadScene(kLobbySceneNumber);
    }
}

}  // namespace game
