// The confirmation dialog every garage purchase goes through (a motorcycle, a stat level, a
// bore-up, a skin, a rim colour): the affordability test, the confirmation panel with exactly
// one purchase bound to its confirm button, cancel, and a confirm that carries the purchase
// out once.
//
// The controllers keep the dialog's fields under their own names (`m_MyFirstAction`,
// `m_RejectAction`, `m_AddButton`, `m_RejectButton`, the panels); a `PurchaseDialog` member
// is made over references to them and does the work. Fields left empty by the layout are
// found by name: the panel "ConfirmSwitch", inside it the buttons "ConfirmYes" and
// "ConfirmNo" and the text "ConfirmText", which the dialog sets to what is bought and for how
// much so the player knows what the click confirms.
//
// Once-only: each opening gets a new ticket; the confirm listener carries it, and a click on a
// ticket that is no longer the pending one (after cancel, after a first confirm, after a newer
// opening) does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/garage/garage_prices.h"

namespace game {

// Scene object names the dialog looks for when its fields are not set.
inline constexpr std::string_view kConfirmPanelName = "ConfirmSwitch";
inline constexpr std::string_view kConfirmYesName = "ConfirmYes";
inline constexpr std::string_view kConfirmNoName = "ConfirmNo";
inline constexpr std::string_view kConfirmTextName = "ConfirmText";
inline constexpr std::string_view kKurangDuitPanelName = "KurangDuit";

// The line the confirmation panel shows: "Beli CB 100?  20.000 koin".
std::string purchaseSummary(std::string_view what, int price);

// A controller's dialog fields, by reference (the controller outlives its dialog member).
struct PurchaseDialogFields {
    std::function<void()>& myFirstAction;           // m_MyFirstAction: the pending confirm
    std::function<void()>& rejectAction;            // m_RejectAction: the pending cancel
    engine::Handle<engine::Button>& addButton;      // m_AddButton
    engine::Handle<engine::Button>& rejectButton;   // m_RejectButton
    engine::ObjectHandle& panel;                    // m_PanelSwitch / m_PanelConfirm
    engine::ObjectHandle& panelKurangDuit;          // m_PanelKurangDuit
};

class PurchaseDialog {
public:
    PurchaseDialog(engine::Component& owner, PurchaseDialogFields fields) : owner_(owner), fields_(fields) {}
    PurchaseDialog(const PurchaseDialog&) = delete;
    PurchaseDialog& operator=(const PurchaseDialog&) = delete;

    // Step 1: the balance of the current player (0 without one) is above the threshold. When
    // not, shows the not-enough-money panel and, with `logShortfall`, logs "kurang uang " and
    // the balance. Nothing is bound either way.
    bool affordable(const GaragePrice& price, bool logShortfall);

    // Steps 2 and 3: shows the panel with `summary`, binds the confirm button to `purchase`
    // (its arguments already fixed by the caller) and the cancel button to `cancel` (the
    // controller's cancel handler). Replaces any purchase pending before.
    void open(const std::string& summary, std::function<void()> purchase, std::function<void()> cancel);

    // Cancel: logs "called RejectFunction", removes both bindings, forgets both pending
    // actions and hides the panel.
    void reject();
    // Forgets the pending purchase and the bindings without touching the panel.
    void reset();
    // Confirm: when a purchase is pending, forgets it (so it cannot run twice), hides the panel
    // and runs it. Does nothing otherwise. The confirm button calls this.
    void confirm();

    bool pending() const { return pendingTicket_ != 0; }

    // The fields after the look-up by name (for the controllers' own use).
    engine::GameObject* panel();
    engine::GameObject* panelKurangDuit();

private:
    void findUnsetFields();
    void unbind();
    void confirmTicket(std::uint64_t ticket);

    engine::Component& owner_;
    PurchaseDialogFields fields_;
    std::function<void()> purchase_;
    std::uint64_t nextTicket_ = 1;
    std::uint64_t pendingTicket_ = 0;
    engine::ListenerId confirmListener_ = 0;
    engine::ListenerId cancelListener_ = 0;
};

}  // namespace game
