// The engine- and body-tuning tests' world: a fresh profile store with an offline player, the
// launcher and wallet, the one confirmation dialog ("ConfirmSwitch" with "ConfirmYes",
// "ConfirmNo", "ConfirmText"), the not-enough-money panel ("KurangDuit"), the alert without
// advertisement and its message, and the tuning controllers on "Tuning".
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/garage/button_modif.h"
#include "game/garage/mesin_modif.h"
#include "game/garage/purchasing_system.h"
#include "game/garage/stats_engine.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/ui/menu.h"
#include "game/ui/menu_manager.h"
#include "game/ui/message_alert_handler.h"
#include "game/ui/scene_lookup.h"
#include "game/ui/shake_object.h"
#include "tests/game/profile/profile_fixture.h"
#include "tests/support/scene_queries.h"

namespace game::test {

// Builds by hand the scene that upgrade and purchase tests run in, and gives them short helpers to
// press buttons, step frames and read labels. SetUp signs in an offline player, creates the
// dialogs hidden and then adds the shop controllers. A test adds its own upgrade panels through
// addPanel, sets a balance with setCoins, and drives the rest by object name through click, shown
// and text. The world and the store come from the profile fixture, and the three controller
// pointers are null until SetUp has run.
class TuningWorld : public ProfileFixture {
protected:
    // Seconds of game time in one step, so runSeconds(1.0) runs 40 frames.
    static constexpr double kFrame = 0.025;

    void SetUp() override {
        ProfileFixture::SetUp();
        offlineSignUp("Budi");
        // Lives to the end of SetUp, so the whole scene is built inside one scope.
        engine::World::BuildScope scope(world);
        engine::GameObject& confirm = ui("ConfirmSwitch");
        button("ConfirmYes", &confirm);
        button("ConfirmNo", &confirm);
        ui("ConfirmText", &confirm).addComponent<engine::Text>();
        // The dialogs start closed, so a test that finds one shown knows the code under test
        // opened it.
        confirm.setActive(false);
        ui("KurangDuit").setActive(false);
        engine::GameObject& alert = ui("AlertWithoutAds");
        alert.addComponent<Menu>().menuName = kAlertWithoutAds;
        alert.setActive(false);
        engine::GameObject& message = ui("pesan");
        message.addComponent<engine::Text>();
        message.addComponent<MessageAlertHandler>();
        world.createObject("Menus").addComponent<MenuManager>();
        engine::GameObject& tuning = world.createObject("Tuning");
        purchasing = &tuning.addComponent<PurchasingSystem>();
        bodyShop = &tuning.addComponent<buttonModif>();
        boreShop = &tuning.addComponent<mesinModif>();
    }

    // An engine-upgrade panel for `motor` with its labels, shaken objects and shaker.
    StatsEngine& addPanel(const std::string& motor) {
        engine::World::BuildScope scope(world);
        engine::GameObject& panel = ui("UIEngineUpgrade_" + motor);
        auto& shaker = panel.addComponent<ShakeObject>();
        auto& stats = panel.addComponent<StatsEngine>();
        stats.typeMotor = motor;
        stats.SO = engine::Handle<ShakeObject>(shaker);
        // The motor's name ends every object name here, so panels for two motors can stand in one
        // world and still be found apart.
        stats.engineStatText = ui("engineStatText_" + motor, &panel).addComponent<engine::Text>();
        stats.banStatText = ui("banStatText_" + motor, &panel).addComponent<engine::Text>();
        stats.shockStatText = ui("shockStatText_" + motor, &panel).addComponent<engine::Text>();
        stats.frameStatText = ui("frameStatText_" + motor, &panel).addComponent<engine::Text>();
        stats.ObjectStatEngine = world.createObject("ObjectStatEngine_" + motor, &panel);
        stats.ObjectStatBan = world.createObject("ObjectStatBan_" + motor, &panel);
        stats.ObjectStatShock = world.createObject("ObjectStatShock_" + motor, &panel);
        stats.ObjectStatFrame = world.createObject("ObjectStatFrame_" + motor, &panel);
        return stats;
    }

    void setCoins(int coins) {
        // Store and player record are set together so that they start out equal; coins() reads
        // only the record, so the saved balance needs its own check.
        store->writeInt(keys::kScore, coins);
        Launcher::getPlayer().score = coins;
    }
    int coins() const { return Launcher::getPlayer().score; }
    void runSeconds(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame: 0.06 s is 2.4 frames, 2.9 after
        // the addition, so 2 run. Without it a division landing just under a whole number would
        // lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    // Calls the listeners directly, so a test that cares whether the button can be seen must check
    // shown first.
    void click(const std::string& name) { component<engine::Button>(name).onClick.invoke(); }
    template <typename T> T& component(const std::string& name) const { return test::componentNamed<T>(world, name); }
    bool shown(const std::string& name) const { return test::shown(world, name); }
    std::string text(const std::string& name) const { return component<engine::Text>(name).text; }
    void hide(const std::string& name) {
        // A name that is not in the scene is passed over without failing the test.
        if (engine::GameObject* object = findInScene(world, name)) object->setActive(false);
    }

    PurchasingSystem* purchasing = nullptr;
    buttonModif* bodyShop = nullptr;
    mesinModif* boreShop = nullptr;

private:
    engine::GameObject& ui(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world.createObject(name, parent);
        object.addComponent<engine::RectTransform>();
        return object;
    }
    void button(const std::string& name, engine::GameObject* parent) { ui(name, parent).addComponent<engine::Button>(); }
};

}  // namespace game::test
