// The garage's confirmation dialog. See purchase_dialog.h.
#include "game/garage/purchase_dialog.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/profile/launcher.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

// Runs one garage purchase at a time: affordable() tests the balance, open() shows the panel and
// binds the buttons under a fresh ticket, and a confirm or cancel ends it. The confirm button, the
// controller's pending action and confirm() all go through that ticket, so the first to confirm
// clears it and the others find no match. Panels and buttons live in the controller's own fields
// and are looked up by name while those are empty. One that cannot be found is skipped.
void setShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->setActive(shown);
}

int currentBalance() { return Launcher::player ? Launcher::player->score : 0; }

}  // namespace

std::string purchaseSummary(std::string_view what, int price) {
    return "Beli " + std::string(what) + "?  " + coinsText(price) + " koin";
}

engine::GameObject* PurchaseDialog::panel() {
    findUnsetFields();
    return fields_.panel.get();
}

engine::GameObject* PurchaseDialog::panelKurangDuit() {
    findUnsetFields();
    return fields_.panelKurangDuit.get();
}

// Only empty fields are filled, so what the layout set is kept. The buttons are searched for
// inside the confirmation panel alone; without that panel they stay as they are.
void PurchaseDialog::findUnsetFields() {
    const engine::World& world = owner_.world();
    if (fields_.panel.empty()) fields_.panel = findInScene(world, kConfirmPanelName);
    if (fields_.panelKurangDuit.empty()) fields_.panelKurangDuit = findInScene(world, kKurangDuitPanelName);
    engine::GameObject* confirmPanel = fields_.panel.get();
    if (confirmPanel == nullptr) return;
    auto buttonIn = [confirmPanel](std::string_view name) {
        engine::GameObject* object = findInSubtree(*confirmPanel, name);
        return engine::Handle<engine::Button>(object != nullptr ? object->getComponent<engine::Button>() : nullptr);
    };
    if (fields_.addButton.empty()) fields_.addButton = buttonIn(kConfirmYesName);
    if (fields_.rejectButton.empty()) fields_.rejectButton = buttonIn(kConfirmNoName);
}

bool PurchaseDialog::affordable(const GaragePrice& price, bool logShortfall) {
    const int balance = currentBalance();
    if (price.affordable(balance)) return true;
    if (logShortfall) engine::logInfo("kurang uang ", balance);
    setShown(panelKurangDuit(), true);
    return false;
}

void PurchaseDialog::open(const std::string& summary, std::function<void()> purchase, std::function<void()> cancel) {
    // Old listeners go first: their ids are overwritten below, and a listener whose id is lost
    // could no longer be removed from its button.
    unbind();
    findUnsetFields();
    engine::GameObject* confirmPanel = fields_.panel.get();
    setShown(confirmPanel, true);
    if (confirmPanel != nullptr) {
        if (engine::GameObject* line = findInSubtree(*confirmPanel, kConfirmTextName)) {
            if (auto* text = line->getComponent<engine::Text>()) text->text = summary;
        }
    }

    // The first opening takes ticket 1 and the next takes 2; a confirm still carrying 1 then
    // differs from pendingTicket_ and is ignored. Counting starts at 1 because 0 means nothing is
    // pending.
    const std::uint64_t ticket = nextTicket_++;
    pendingTicket_ = ticket;
    purchase_ = std::move(purchase);
    // The bindings reach this dialog only while its controller lives.
    const engine::Handle<engine::Component> owner(owner_);
    fields_.myFirstAction = [this, owner, ticket] {
        if (owner.get() != nullptr) confirmTicket(ticket);
    };
    fields_.rejectAction = std::move(cancel);
    if (engine::Button* yes = fields_.addButton.get()) {
        confirmListener_ = yes->onClick.add([this, owner, ticket] {
            if (owner.get() != nullptr) confirmTicket(ticket);
        });
    }
    if (engine::Button* no = fields_.rejectButton.get()) {
        cancelListener_ = no->onClick.add([this, owner] {
            if (owner.get() == nullptr) return;
            if (fields_.rejectAction) {
                const auto cancelAction = fields_.rejectAction;  // it clears the field while it runs
                cancelAction();
            } else {
                reject();
            }
        });
    }
}

void PurchaseDialog::unbind() {
    if (confirmListener_ != 0) {
        if (engine::Button* yes = fields_.addButton.get()) yes->onClick.remove(confirmListener_);
        // Zeroed even when the button no longer exists, so calling unbind() again does nothing.
        confirmListener_ = 0;
    }
    if (cancelListener_ != 0) {
        if (engine::Button* no = fields_.rejectButton.get()) no->onClick.remove(cancelListener_);
        cancelListener_ = 0;
    }
}

void PurchaseDialog::reset() {
    unbind();
    // nextTicket_ is left alone, so a later opening does not reuse a number that an old callback
    // may still carry.
    pendingTicket_ = 0;
    purchase_ = nullptr;
    fields_.myFirstAction = nullptr;
    fields_.rejectAction = nullptr;
}

void PurchaseDialog::reject() {
    engine::logInfo("called RejectFunction");
    reset();
    setShown(panel(), false);
}

void PurchaseDialog::confirm() {
    if (pending()) confirmTicket(pendingTicket_);
}

void PurchaseDialog::confirmTicket(std::uint64_t ticket) {
    // Zero needs its own test, since it would equal pendingTicket_ whenever nothing is pending.
    if (ticket == 0 || ticket != pendingTicket_) return;
    // Forgotten before it runs, so a second click (or one from inside it) finds nothing pending.
    const std::function<void()> purchase = std::move(purchase_);
    reset();
    // Hidden before the purchase runs, so that a panel the purchase itself opens again stays on
    // show.
    setShown(panel(), false);
    if (purchase) purchase();
}

}  // namespace game
