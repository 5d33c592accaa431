// The bore-up purchase of the engine-tuning panel: 12000 coins through the garage's
// confirmation dialog for a new bore-up drawn from 10, 20, 30, 40 and 50 with the world's seeded
// generator. The new value replaces the stored "boreup" whatever it was, even a higher one.
#pragma once

#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "game/garage/purchase_dialog.h"
#include "game/garage/mesin_modif_ui.h"

namespace game {

class mesinModif : public engine::Component {
public:
    static constexpr std::array<int, 5> kBoreupValues{10, 20, 30, 40, 50};  // equally likely

    std::function<void()> m_MyFirstAction;  // the pending confirm action
    std::function<void()> m_RejectAction;   // the pending cancel action
    // Set in the scene layout; the panels are looked up by name when unset.
    engine::Handle<engine::Button> m_AddButton;
    engine::Handle<engine::Button> m_RejectButton;
    engine::ObjectHandle m_PanelSwitch;      // the confirmation panel ("ConfirmSwitch")
    engine::ObjectHandle m_PanelKurangDuit;  // the not-enough-money panel
    engine::Handle<mesinmodifUI> mesinmodifui;

    // Opens the bore-up purchase (button handler).
    void BoreUP();
    // The cancel handler.
    void RejectFunction();

private:
    void finalBuyBoreUP(int price);
    PurchaseDialog dialog_{*this, {m_MyFirstAction, m_RejectAction, m_AddButton, m_RejectButton, m_PanelSwitch,
                                   m_PanelKurangDuit}};
};

}  // namespace game
