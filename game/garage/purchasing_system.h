// The stat-upgrade purchase front end of the engine-upgrade panels: one level of engine, tyres
// (ban), shock or frame for a motor type, for 1 coin, through the garage's confirmation dialog.
//
// The type is checked before anything is charged: an unknown type opens the alert "Tipe Stat
// tidak ada <type>" and costs nothing. A stat at its cap is not offered: its label reads "+N MAX"
// and no coin moves. On confirm the coin goes through the wallet and StatsEngine::instance
// raises the level. Confirm carries a purchase out once, however often it is clicked.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "game/garage/purchase_dialog.h"
#include "engine/ui/text.h"

namespace game {

class PurchasingSystem : public engine::Component {
public:
    std::function<void()> m_MyFirstAction;  // the pending confirm action
    std::function<void()> m_RejectAction;   // the pending cancel action
    // Set in the scene layout; the panels are looked up by name when unset.
    engine::Handle<engine::Button> m_AddButton;     // confirm button of the confirmation panel
    engine::Handle<engine::Button> m_RejectButton;  // cancel button of the confirmation panel
    engine::ObjectHandle m_PanelConfirm;            // the confirmation panel ("ConfirmSwitch")
    engine::ObjectHandle m_PanelKurangDuit;         // the not-enough-money panel
    engine::ObjectHandle m_PanelResultBeli;         // never shown by this controller
    engine::Handle<engine::Text> m_textResultbeli;  // never shown by this controller

    // Open the purchase of one level of that stat for motor type `motor` (button handlers).
    void UpgradeEngine(const std::string& motor);
    void UpgradeBan(const std::string& motor);
    void UpgradeShock(const std::string& motor);
    void UpgradeFrame(const std::string& motor);
    // Opens the purchase of one level of `item_type` for `motor`.
    void BeliItem(const std::string& item_type, const std::string& motor);
    // Cancel: clears the pending purchase and hides the confirmation panel.
    void RejectFunction();
    // Clears the pending purchase without touching the panel.
    void ResetHandler();

    bool pending() const { return cobaBeli; }

private:
    void finalBuy(const std::string& item_type, const std::string& motor, int price);
    bool cobaBeli = false;  // a stat purchase is pending
    PurchaseDialog dialog_{*this, {m_MyFirstAction, m_RejectAction, m_AddButton, m_RejectButton, m_PanelConfirm,
                                   m_PanelKurangDuit}};
};

}  // namespace game
