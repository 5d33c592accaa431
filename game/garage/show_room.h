// The showroom: the garage scene's component. The player pages through the catalogue
// motorcycles, sees each one's name, engine and aerodynamics bars and whether it is owned,
// selects an owned one (or the rented one) for racing, switches between the motorcycle and its
// engine model, turns the model, and opens the tuning panels.
//
// Every handle below is set by the scene layout. `Instance` is the showroom of the current
// scene; the buy and rent controller reads `selectedIndex` through it. The only state that
// outlives the scene is the profile's "selectedMotor" (read clamped: a stored index outside the
// catalogue opens on motorcycle 0).
//
// A rented motorcycle is not owned: it shows the price and the buy button like any other. So
// that a paid rental can be ridden, the "PakaiSewa" button (`btnPakaiSewa`) shows for the
// rented one while it is not owned, labelled with the races left; it stores it as the
// selection, which the lobby accepts for a rented motorcycle and spends per race.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class ShowRoom : public engine::Component {
public:
    static engine::Handle<ShowRoom> Instance;

    std::vector<engine::ObjectHandle> UIEngineUpgrade;  // one stat panel per catalogue index
    engine::ObjectHandle UIShowRoom;                    // the main panel
    std::vector<engine::ObjectHandle> Motor;            // display motorcycles, one per index
    std::vector<engine::ObjectHandle> Mesin;            // display engines, one per index
    float speed = 50.0f;                                // turning, degrees per second
    std::string Arah = "kanan";                         // "kanan" (right) or "kiri" (left)
    std::string selectedObject = "Motor";               // the view on show: "Motor" or "Mesin"
    int selectedIndex = 0;                              // the catalogue index on show

    engine::Handle<engine::Text> btnSwitch;             // the view-switch button's label
    engine::Handle<engine::Text> motorPriceText;        // "Price 20.000" or "sudah beli"
    engine::ObjectHandle BodyModif;                     // skins and rims panel
    engine::ObjectHandle MesinModif;                    // bore-up panel
    engine::ObjectHandle btnBeliMotor;                  // buy
    engine::ObjectHandle btnPakaiMotor;                 // use (owned motorcycles)
    engine::ObjectHandle btnUpgradeMotor;               // opens the stat panel
    engine::Handle<engine::Text> bikeName;
    engine::Handle<engine::Image> EngineStats;          // bars, drawn filled to a fraction
    engine::Handle<engine::Image> AeroDynamicStats;
    engine::ObjectHandle btnPakaiSewa;                  // ride the rented motorcycle
    engine::Handle<engine::Text> pakaiSewaText;         // its label: "Pakai Sewa (5x)"

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    int GetCurrentShowMotor() const { return selectedIndex; }
    void ShowNextMotor();
    void Pakaimotor();
    // Stores the rented motorcycle on show as the selection and hides the PakaiSewa button.
    void PakaiSewa();
    void SwitchObject();
    void ShowEngineUpgrade();
    void ShowGarage();
    void Putar();
    void PutarKanan();
    void PutarKiri();
    void StopPutar();
    void BackToLobby();

    bool isTurning() const { return putar; }

private:
    void showIndex(int index);
    void showOwnership(int index);
    void showOnlyMotor(int index);
    void leaveEngineView();
    engine::GameObject* modelOnView() const;

    bool putar = false;
};

}  // namespace game
