// The showroom scene as the lobby's SHOWROOM button loads it: built headless from the real
// builder, every object the garage's components need laid out and wired, and the buttons doing
// what a player sees them do on the turntable.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh_renderer.h"
#include "game/content/showroom_look.h"
#include "game/garage/body_init.h"
#include "game/garage/btn_beli_motor.h"
#include "game/garage/button_modif.h"
#include "game/garage/mesin_modif.h"
#include "game/garage/mesin_modif_ui.h"
#include "game/garage/purchasing_system.h"
#include "game/garage/show_room.h"
#include "game/garage/skin_textures.h"
#include "game/garage/stats_engine.h"
#include "game/garage/velg_init.h"
#include "game/profile/race_mode.h"
#include "game/race/bike_control.h"
#include "game/race/motor_tuning.h"
#include "tests/game/content/look_test_support.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game::test {
namespace {

// The component of that type on the object; a missing one throws, failing the test.
template <typename T> T& the(const engine::GameObject& object) {
    T* found = object.getComponent<T>();
    if (found == nullptr) throw std::logic_error("no such component on " + object.name());
    return *found;
}

// Clicks a button inside the next frame, as the UI does: what the click asks for (a scene load,
// a destroy) then waits for the end of that frame instead of pulling the button away under
// its own listener.
class ClickInFrame : public engine::Component {
public:
    engine::Handle<engine::Button> target;
    void onUpdate() override {
        if (engine::Button* button = target.get()) button->onClick.invoke();
        target.reset();
    }
};

class ShowroomScene : public RaceSceneFixture {
protected:
    void open(int coins = 1500) {
        store->writeInt("score", coins);
        Launcher::SetPlayer(PlayerInfo(kOfflineUserId, " Budi", coins));
        world.loadScene(kShowroomSceneNumber);
        frames(1);
        ASSERT_EQ(world.activeScene(), kShowroomSceneNumber);
        room = ShowRoom::Instance.get();
        ASSERT_NE(room, nullptr);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(0.025);
    }
    // A click as the button's listeners get it; only a shown button can be clicked.
    void click(const std::string& name) {
        engine::GameObject& object = named(world, name);
        ASSERT_TRUE(object.activeInHierarchy()) << name << " is hidden";
        if (!clicker) clicker = engine::Handle<ClickInFrame>(world.createObject("testClicker").addComponent<ClickInFrame>());
        clicker->target = engine::Handle<engine::Button>(the<engine::Button>(object));
        frames(1);
    }
    bool shown(const std::string& name) { return named(world, name).activeInHierarchy(); }
    std::string textOf(const std::string& name) { return the<engine::Text>(named(world, name)).text; }
    float yawOf(const engine::GameObject& object) {
        return glm::degrees(glm::eulerAngles(object.transform().localRotation()).y);
    }

    ShowRoom* room = nullptr;
    engine::Handle<ClickInFrame> clicker;
};

TEST_F(ShowroomScene, TheSceneLaysOutEveryNamedObject) {
    open();
    struct Named {
        const char* name;
        const char* why;
    };
    const Named names[] = {
        {"UIShowRoom", "the main panel"},
        {"bikeName", "the display name"},
        {"motorPriceText", "price or ownership"},
        {"EngineStats", "the engine bar"},
        {"AeroDynamicStats", "the aerodynamics bar"},
        {"btnBeliMotor", "buy"},
        {"SewaMotor", "rent"},
        {"btnPakaiMotor", "use an owned motorcycle"},
        {"PakaiSewa", "ride the rented one"},
        {"btnUpgradeMotor", "open the stat panel"},
        {"btnSwitch", "motorcycle or engine"},
        {"ShowNextMotor", "page the catalogue"},
        {"PutarKiri", "turn left"},
        {"StopPutar", "stop turning"},
        {"PutarKanan", "turn right"},
        {"BackToLobby", "leave"},
        {"BodyModif", "skins and rims"},
        {"MesinModif", "bore-up"},
        {"BoreUP", "buy a bore-up"},
        {"powerUpText", "the bore-up value"},
        {"blowEngineText", "the engine-blow chance"},
        {"ConfirmSwitch", "the one confirmation dialog"},
        {"ConfirmYes", "confirm"},
        {"ConfirmNo", "cancel"},
        {"ConfirmText", "what is bought, for how much"},
        {"KurangDuit", "not enough money"},
        {"CloseKurangDuit", "its closer"},
        {"ResultBeli", "the purchase result"},
        {"ResultBeliText", "its text"},
        {"ShowroomCoins", "the balance"},
        {"turntable", "the disc the models stand on"},
        {"showroomCamera", "the view of the turntable"},
    };
    for (const Named& entry : names) {
        EXPECT_NO_THROW(named(world, entry.name)) << entry.name << ": " << entry.why;
    }
    for (const SkinInfo& skin : kSkins) {
        std::string button = "Skin";
        for (const char c : skin.label) {
            if (c != ' ') button += c;
        }
        EXPECT_NO_THROW(the<engine::Button>(named(world, button))) << button;
    }
    for (const char* rim : {"VelgRed", "VelgBlue", "VelgYellow", "VelgBlack"}) {
        EXPECT_NO_THROW(the<engine::Button>(named(world, rim))) << rim;
    }
}

TEST_F(ShowroomScene, TheShowroomsListsAndFieldsAreWired) {
    open();
    ASSERT_EQ(room->Motor.size(), 4u);
    ASSERT_EQ(room->Mesin.size(), 4u);
    ASSERT_EQ(room->UIEngineUpgrade.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        ASSERT_NE(room->Motor[at].get(), nullptr);
        ASSERT_NE(room->Mesin[at].get(), nullptr);
        EXPECT_EQ(room->Motor[at]->name(), "ShowMotor" + std::to_string(i));
        EXPECT_EQ(room->Mesin[at]->name(), "ShowMesin" + std::to_string(i));
        // Each stat panel shows its own model's levels: the motor type the race reads.
        engine::GameObject* panel = room->UIEngineUpgrade[at].get();
        ASSERT_NE(panel, nullptr);
        const StatsEngine& stats = the<StatsEngine>(*panel);
        EXPECT_EQ(stats.typeMotor, motorTuning(i).motorType);
        EXPECT_FALSE(stats.engineStatText.empty() || stats.banStatText.empty() || stats.shockStatText.empty() ||
                     stats.frameStatText.empty());
        EXPECT_FALSE(stats.SO.empty());
        // A display motorcycle is the player's: the look, the skin and both rims, no controller.
        engine::GameObject& bike = *room->Motor[at].get();
        EXPECT_EQ(bike.getComponentInChildren<BikeControl>(true), nullptr);
        for (const char* piece : {"bodyLook", "bodySkin", "rim"}) EXPECT_NE(findBelow(bike, piece), nullptr) << piece;
        EXPECT_EQ(the<body_init>(bike).target.get(), &bike);
        EXPECT_EQ(the<Velg_init_Back>(bike).target.get(), &bike);
        EXPECT_EQ(the<Velg_init_Front>(bike).target.get(), &bike);
    }
    EXPECT_FALSE(room->UIShowRoom.empty());
    EXPECT_FALSE(room->btnSwitch.empty());
    EXPECT_FALSE(room->motorPriceText.empty());
    EXPECT_FALSE(room->BodyModif.empty());
    EXPECT_FALSE(room->MesinModif.empty());
    EXPECT_FALSE(room->btnBeliMotor.empty());
    EXPECT_FALSE(room->btnPakaiMotor.empty());
    EXPECT_FALSE(room->btnUpgradeMotor.empty());
    EXPECT_FALSE(room->btnPakaiSewa.empty());
    EXPECT_FALSE(room->pakaiSewaText.empty());
    EXPECT_FALSE(room->bikeName.empty());
    EXPECT_FALSE(room->EngineStats.empty());
    EXPECT_FALSE(room->AeroDynamicStats.empty());

    // The four purchase controllers share the one dialog and the one not-enough-money panel.
    engine::GameObject& controllers = room->gameObject();
    engine::GameObject* confirm = &named(world, "ConfirmSwitch");
    engine::GameObject* shortOfCoins = &named(world, "KurangDuit");
    btnBeliMotor* buyer = &the<btnBeliMotor>(controllers);
    PurchasingSystem* stats = &the<PurchasingSystem>(controllers);
    mesinModif* boreUp = &the<mesinModif>(controllers);
    buttonModif* body = &the<buttonModif>(controllers);
    EXPECT_EQ(buyer->m_PanelSwitch.get(), confirm);
    EXPECT_EQ(stats->m_PanelConfirm.get(), confirm);
    EXPECT_EQ(boreUp->m_PanelSwitch.get(), confirm);
    EXPECT_EQ(body->m_PanelSwitch.get(), confirm);
    for (const engine::ObjectHandle* panel : {&buyer->m_PanelKurangDuit, &stats->m_PanelKurangDuit,
                                              &boreUp->m_PanelKurangDuit, &body->m_PanelKurangDuit}) {
        EXPECT_EQ(panel->get(), shortOfCoins);
    }
    engine::Button* yes = &the<engine::Button>(named(world, "ConfirmYes"));
    EXPECT_EQ(buyer->m_AddButton.get(), yes);
    EXPECT_EQ(stats->m_AddButton.get(), yes);
    EXPECT_EQ(boreUp->m_AddButton.get(), yes);
    EXPECT_EQ(body->m_AddButton.get(), yes);
    EXPECT_EQ(buyer->m_PanelResultBeli.get(), &named(world, "ResultBeli"));
    EXPECT_FALSE(buyer->m_textResultbeli.empty());
    EXPECT_FALSE(boreUp->mesinmodifui.empty());
}

// Scripts click by name: no two buttons that can show at once share one. The four stat panels
// repeat their row names, but only one of them shows at a time.
TEST_F(ShowroomScene, EveryButtonThatCanShowHasItsOwnName) {
    open();
    std::map<std::string, int> outside;
    std::map<std::string, std::set<std::string>> perPanel;
    for (engine::GameObject* root : world.rootObjects()) {
        std::vector<engine::Button*> buttons = root->getComponentsInChildren<engine::Button>(true);
        for (engine::Button* button : buttons) {
            const engine::GameObject& object = button->gameObject();
            std::string panel;
            for (const engine::Transform* up = &object.transform(); up != nullptr; up = up->parent()) {
                if (up->gameObject().name().rfind("UIEngineUpgrade", 0) == 0) panel = up->gameObject().name();
            }
            if (panel.empty()) {
                ++outside[object.name()];
            } else {
                EXPECT_TRUE(perPanel[panel].insert(object.name()).second) << object.name() << " twice in " << panel;
            }
        }
    }
    for (const auto& [name, count] : outside) EXPECT_EQ(count, 1) << name;
    EXPECT_EQ(perPanel.size(), 4u);
    for (const auto& [panel, names] : perPanel) {
        for (const std::string& name : names) EXPECT_EQ(outside.count(name), 0u) << name << " also outside " << panel;
    }
}

TEST_F(ShowroomScene, NextShowsTheNextMotorcycleAndSwitchShowsItsEngine) {
    open();
    EXPECT_TRUE(shown("ShowMotor0"));
    EXPECT_FALSE(shown("ShowMotor1"));
    EXPECT_FALSE(shown("ShowMesin0"));  // the motorcycle view first
    EXPECT_EQ(textOf("bikeName"), "Beat Original");

    click("ShowNextMotor");
    EXPECT_FALSE(shown("ShowMotor0"));
    EXPECT_TRUE(shown("ShowMotor1"));
    EXPECT_EQ(textOf("bikeName"), "CB 100");
    EXPECT_EQ(textOf("motorPriceText"), "Price 20.000");

    click("btnSwitch");
    EXPECT_FALSE(shown("ShowMotor1"));
    EXPECT_TRUE(shown("ShowMesin1"));
    EXPECT_TRUE(shown("MesinModif"));
    EXPECT_EQ(room->btnSwitch->text, "Mesin");
    for (const char* other : {"ShowMesin0", "ShowMesin2", "ShowMesin3"}) EXPECT_FALSE(shown(other)) << other;

    // The next motorcycle comes in the motorcycle view, and the switch's label says so.
    click("ShowNextMotor");
    EXPECT_TRUE(shown("ShowMotor2"));
    EXPECT_FALSE(shown("ShowMesin1"));
    EXPECT_EQ(room->btnSwitch->text, "Motor");
}

TEST_F(ShowroomScene, TheTurntableTurnsWithTheModelOnView) {
    open();
    engine::GameObject& disc = named(world, "turntable");
    engine::GameObject& bike = named(world, "ShowMotor0");
    const float before = yawOf(bike);
    click("PutarKanan");
    frames(20);  // half a second at 50 degrees a second
    EXPECT_NEAR(std::abs(yawOf(bike) - before), 25.0f, 1.5f);
    EXPECT_NEAR(yawOf(disc), yawOf(bike), 0.01f);
    // In the engine view the engine turns and the disc with it.
    click("btnSwitch");
    engine::GameObject& block = named(world, "ShowMesin0");
    const float engineBefore = yawOf(block);
    frames(20);
    EXPECT_GT(std::abs(yawOf(block) - engineBefore), 20.0f);
    EXPECT_NEAR(yawOf(disc), yawOf(block), 0.01f);
    click("StopPutar");
    const float stopped = yawOf(block);
    frames(10);
    EXPECT_FLOAT_EQ(yawOf(block), stopped);
}

// The skin and rims register the newest as the one a purchase reaches, which would be the last
// model built (index 3); the model on show must get it.
TEST_F(ShowroomScene, ASkinOrRimPurchaseReachesTheMotorcycleOnShow) {
    open(50000);
    engine::GameObject& beat = named(world, "ShowMotor0");
    ASSERT_EQ(body_init::Instance.get(), &the<body_init>(beat));
    ASSERT_EQ(Velg_init_Back::Instance.get(), &the<Velg_init_Back>(beat));
    click("SkinFlame");
    ASSERT_TRUE(shown("ConfirmSwitch"));
    click("ConfirmYes");
    EXPECT_EQ(the<body_init>(beat)._texture, loadSkin("flame"));
    click("VelgYellow");
    click("ConfirmYes");
    EXPECT_EQ(the<Velg_init_Back>(beat).colour(), velgColour("yellow"));
    EXPECT_EQ(the<Velg_init_Front>(beat).colour(), velgColour("yellow"));
    EXPECT_EQ(Launcher::player->score, 50000 - 3000 - 3000);

    // Paging on: the shared instances follow the model on show.
    click("ShowNextMotor");
    click("ShowNextMotor");
    engine::GameObject& metic = named(world, "ShowMotor2");
    EXPECT_EQ(body_init::Instance.get(), &the<body_init>(metic));
    EXPECT_EQ(Velg_init_Front::Instance.get(), &the<Velg_init_Front>(metic));
}

TEST_F(ShowroomScene, BackToLobbyLoadsTheLobby) {
    open();
    click("BackToLobby");
    frames(1);
    EXPECT_EQ(world.activeScene(), kLobbySceneNumber);
}

}  // namespace
}  // namespace game::test
