// The purchases of the body-tuning panel: a body skin or a rim colour, 3000 coins each (offered
// from a balance above 3500), through the garage's confirmation dialog. The choice is stored for
// the whole profile ("motor_body", "velg_color") and shown at once on the body and rims that
// registered last (body_init.h, velg_init.h). Each purchase is reported to the server.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "game/garage/purchase_dialog.h"

namespace game {

class buttonModif : public engine::Component {
public:
    std::function<void()> m_MyFirstAction;  // the pending confirm action
    std::function<void()> m_RejectAction;   // the pending cancel action
    // Set in the scene layout; the panels are looked up by name when unset.
    engine::Handle<engine::Button> m_AddButton;
    engine::Handle<engine::Button> m_RejectButton;
    engine::ObjectHandle m_PanelSwitch;      // the confirmation panel ("ConfirmSwitch")
    engine::ObjectHandle m_PanelKurangDuit;  // the not-enough-money panel

    // Opens the purchase of the skin `textturename` (a name under "Skin/", skin_textures.h).
    void changeTexttureBody(const std::string& textturename);
    // Opens the purchase of the rim colour `color` ("red", "blue", "yellow", "black").
    void changeColorVelgn(const std::string& color);
    // The cancel handler.
    void RejectFunction();

private:
    void buyBody(const std::string& textturename, int price);
    void buyVelg(const std::string& color, int price);
    PurchaseDialog dialog_{*this, {m_MyFirstAction, m_RejectAction, m_AddButton, m_RejectButton, m_PanelSwitch,
                                   m_PanelKurangDuit}};
};

}  // namespace game
