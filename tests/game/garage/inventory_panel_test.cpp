// The lobby's inventory panel, and the title start that rebuilds the owned motorcycles it lists.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game/garage/inventory_panel.h"
#include "game/lobby/button_handler.h"
#include "game/lobby/button_lobby_handler.h"
#include "tests/game/garage/garage_world.h"
#include "tests/support/title_stage.h"

namespace game::test {
namespace {

// Writes the profile state straight into the store and then checks fragments of the panel's text,
// so other lines of the text can change without failing here. Only one or two stats per motorcycle
// get a key; the expected zeros, such as Mesin, Shock and Frame for "beat", show that a missing
// key reads as level 0.
TEST(InventoryPanel, ListsOwnedMotorcyclesTheirStatsTheRentalAndTheLooks) {
    GarageWorld garage;
    garage.signUpOffline(1500);
    // Motorcycle 3 joins the starting motorcycle 0. Index 2 is left out on purpose, which is what
    // the "Metic Modif" check below depends on.
    keepOwnedMotor(3);
    garage.store->writeInt(keys::kSelectedMotor, 3);
    garage.store->writeInt(keys::statKey(keys::kEngineStat, "ninja"), 4);
    garage.store->writeInt(keys::statKey(keys::kFrameStat, "ninja"), 2);
    garage.store->writeInt(keys::statKey(keys::kBanStat, "beat"), 1);
    garage.store->writeInt(keys::kSewa, 1);
    garage.store->writeInt(keys::kSewaRemain, 3);
    garage.store->writeInt(keys::kBoreup, 7);
    garage.store->writeText(keys::kVelgColor, "red");

    // The call takes no arguments, so the text comes from the signed-up player and the stored
    // keys. All writes must therefore come before it.
    const std::string text = inventoryText();
    EXPECT_NE(text.find("Beat Original\n    Mesin 0  Ban 1  Shock 0  Frame 0"), std::string::npos) << text;
    EXPECT_NE(text.find("Ninja R Modif  [dipakai]\n    Mesin 4  Ban 0  Shock 0  Frame 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Metic Modif"), std::string::npos) << "not owned";
    EXPECT_NE(text.find("Sewa: CB 100, 3 balapan lagi"), std::string::npos) << text;
    EXPECT_NE(text.find("Bore up: 7"), std::string::npos) << text;
    // One line covers both cases: no body key was written, so the default "striping icon" appears,
    // while the stored "red" is shown translated as "merah".
    EXPECT_NE(text.find("Body: striping icon    Velg: merah"), std::string::npos) << "the defaults read when absent";
}

TEST(InventoryPanel, RefreshesEachTimeItOpensAndOffersTheShowroom) {
    GarageWorld garage;
    garage.signUpOffline(1500);
    engine::GameObject* panel = nullptr;
    {
        // The scope ends before the first check, so the panel is looked at only once building is
        // over. The pointer is declared outside the braces because the rest of the test still
        // needs it.
        engine::World::BuildScope scope(garage.world);
        engine::GameObject& canvas = garage.world.createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        panel = &buildInventoryPanel(garage.world, canvas);
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NE(findInSubtree(*panel, "ShowRoom"), nullptr);
    EXPECT_NE(findInSubtree(*panel, "Lobby"), nullptr);
    panel->setActive(true);
    EXPECT_EQ(garage.text("inventoryList").find("CB 100"), std::string::npos);
    panel->setActive(false);
    // Ownership changes while the panel is hidden, so only the second opening can bring CB 100
    // into the list. A list built once would fail the last check.
    keepOwnedMotor(1);
    panel->setActive(true);
    EXPECT_NE(garage.text("inventoryList").find("CB 100"), std::string::npos) << "read again on opening";
}

TEST(InventoryPanel, TheTitleStartKeepsAMotorcycleBoughtBeforeTheRestart) {
    // Declared outside the inner block so that the folder outlives the first world and the second
    // one opens the same profile.
    engine::test::TempFolder profile;
    {
        GarageWorld first(std::nullopt, profile.path());
        first.signUpOffline(25000);
        first.openShowroom();
        // Two steps from index 0 reach index 2, Metic Modif. The 25000 coins are above the 20000
        // threshold, so the purchase goes through.
        first.showroom().ShowNextMotor();
        first.showroom().ShowNextMotor();
        first.buyer().BeliMotor();
        first.click("ConfirmYes");
    }
    GarageWorld restarted(std::nullopt, profile.path());
    // The lobby's scene number is registered with a small title stage carrying just the two
    // handlers, so loading it exercises the start-up path without the full lobby.
    restarted.world.registerScene(kLobbySceneNumber, "title", [](engine::World& w) {
        buildTitleStage(w, [](engine::GameObject& controllers) {
            controllers.addComponent<ButtonLobbyHandler>();
            controllers.addComponent<ButtonHandler>();
        });
    });
    restarted.world.loadScene(kLobbySceneNumber);
    restarted.runSeconds(1.0);
    // Stops the test here if no player was restored, since the next line reads the player.
    ASSERT_TRUE(Launcher::player.has_value());
    EXPECT_TRUE(Launcher::getPlayer().getItems().isMotorOwned(2));
    EXPECT_NE(inventoryText().find("Metic Modif"), std::string::npos);
}

TEST(InventoryPanel, SignUpStoresTheStartingItemListAndAnUnreadableOneFallsBack) {
    GarageWorld garage;
    garage.signUpOffline(1500);
    EXPECT_EQ(ItemList::fromJson(garage.store->readText(keys::kItem)).motor, std::vector<int>{0});
    // The stored list is replaced by text that does not parse. Restoring must still report success
    // and give the starting list with motorcycle 0, rather than leave the profile without a
    // player.
    garage.store->writeText(keys::kItem, "not json");
    ASSERT_TRUE(restoreStoredPlayer());
    EXPECT_EQ(Launcher::getPlayer().getItems().motor, std::vector<int>{0});
}

}  // namespace
}  // namespace game::test
