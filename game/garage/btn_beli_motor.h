// The showroom's buy and rent controller. `BeliMotor` opens the purchase of the motorcycle on
// show through the confirmation dialog (20000 coins); `SewaMotor` rents it at once for 1000
// coins and 5 races. The fields are set in the scene layout; the confirmation panel is found
// as "ConfirmSwitch" when left empty.
//
// Settling a purchase: without a game server (no web client in the world, or the offline
// account) it is settled here: the motorcycle joins the player's item list and the profile's
// "item" text. With a server the answer decides: success adds it the same way (and the player
// reload brings the server's record); a refused or failed request gives the coins back through
// the wallet and says "Gagal membeli motor". A motorcycle already owned is not bought again.
// After a success or a rental the showroom scene reloads 2 seconds later.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/garage/purchase_dialog.h"

namespace game {

class btnBeliMotor : public engine::Component {
public:
    static constexpr float kReloadDelaySeconds = 2.0f;
    static constexpr const char* kBoughtText = "Sukses membeli motor";
    static constexpr const char* kRefusedText = "Gagal membeli motor";
    static constexpr const char* kRentedText = "Sukses Sewa motor untuk 5 kali pakai";

    std::function<void()> m_MyFirstAction;
    std::function<void()> m_RejectAction;
    engine::Handle<engine::Button> m_AddButton;
    engine::Handle<engine::Button> m_RejectButton;
    engine::ObjectHandle m_PanelSwitch;
    engine::ObjectHandle m_PanelKurangDuit;
    engine::ObjectHandle m_PanelResultBeli;
    engine::Handle<engine::Text> m_textResultbeli;
    engine::ObjectHandle mesinmodifui;  // the bore-up labels; not used here

    void onStart() override;

    void BeliMotor();
    void SewaMotor();
    void RejectFunction();

    // The purchase the confirm button carries out (public for the dialog's binding and tests).
    void finalBuyMotor(int indexMotor);

private:
    void showResult(const char* text);
    void settleLocally(int indexMotor);
    void refund();
    engine::Routine buyOnServer(int indexMotor, int userId);
    engine::Routine reloadShowroomLater(int indexMotor);

    PurchaseDialog dialog_{*this, {m_MyFirstAction, m_RejectAction, m_AddButton, m_RejectButton, m_PanelSwitch,
                                   m_PanelKurangDuit}};
};

}  // namespace game
