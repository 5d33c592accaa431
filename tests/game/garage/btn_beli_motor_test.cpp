// Buying and renting in the showroom: settled locally without a game server, decided by the
// server's answer with one, coins returned when a purchase fails, and the rental record.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/garage/garage_world.h"
#include "tests/game/lobby/scripted_server.h"

namespace game::test {
namespace {

// A loopback address where the tests count on no listener, so a request sent there ends in a
// network failure instead of an HTTP status.
constexpr const char* kDeadServer = "http://127.0.0.1:9";

// Parses the item text from the profile store rather than asking the player in memory, so a
// purchase that was not saved is noticed.
bool storedItemsHold(const GarageWorld& garage, int index) {
    const ItemList stored = ItemList::fromJson(garage.store->readText(keys::kItem));
    return std::find(stored.motor.begin(), stored.motor.end(), index) != stored.motor.end();
}

// Opens the showroom on CB 100 and confirms its purchase.
void buyCb100(GarageWorld& garage) {
    garage.openShowroom();
    // The showroom opens on motor 0 here, so one step forward reaches index 1, the motorcycle the
    // ownership checks look for.
    garage.showroom().ShowNextMotor();
    garage.buyer().BeliMotor();
    garage.click("ConfirmYes");
}

TEST(BuyMotor, WithoutAServerThePurchaseIsSettledHere) {
    struct Case {
        std::optional<std::string> server;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, "no game server configured"},
        {kDeadServer, "the offline account, even with a server address: nothing is sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh world for each case: its constructor and destructor reset the global player, the
        // server address and the installed store, so no purchase carries over.
        GarageWorld garage(c.server);
        garage.signUpOffline(25000);
        buyCb100(garage);
        // The price is 20000, so 25000 leaves 5000. No frame has run since the click, which shows
        // that the purchase settles at once.
        EXPECT_EQ(garage.coins(), 5000);
        EXPECT_TRUE(garage.shown("ResultBeli"));
        EXPECT_EQ(garage.text("ResultBeliText"), "Sukses membeli motor");
        EXPECT_TRUE(Launcher::getPlayer().getItems().isMotorOwned(1));
        EXPECT_TRUE(storedItemsHold(garage, 1));
        ASSERT_FALSE(garage.launcher().activityReports.empty());
        EXPECT_EQ(garage.launcher().activityReports.back().data, "beli motor");
        EXPECT_FALSE(garage.logged("gagl beli"));

        // Brackets the delay: 76 frames of 0.025 s reach 1.9 s with only the first load counted,
        // and 8 more reach 2.1 s, past the reload.
        garage.runSeconds(1.9);
        EXPECT_EQ(garage.showroomLoads, 1);
        garage.runSeconds(0.2);
        EXPECT_EQ(garage.showroomLoads, 2) << "the showroom reloads 2 seconds later";
        garage.showroom().ShowNextMotor();
        EXPECT_EQ(garage.text("motorPriceText"), "sudah beli");
        EXPECT_FALSE(garage.shown("btnBeliMotor"));
    }
}

TEST(BuyMotor, AnOfflinePurchaseIsStillOwnedAfterARestart) {
    // Declared outside the inner block so that the folder outlives both worlds that use it.
    engine::test::TempFolder profile;
    {
        // This world must be gone before the next one is built. Its destructor uninstalls the
        // profile store and resets the player, which would otherwise hit the restarted world.
        GarageWorld first(std::nullopt, profile.path());
        first.signUpOffline(25000);
        buyCb100(first);
    }
    GarageWorld restarted(std::nullopt, profile.path());
    // The new world has cleared the player in memory, so what is checked below can only come from
    // the shared folder.
    ASSERT_TRUE(restoreStoredPlayer());
    EXPECT_TRUE(Launcher::getPlayer().getItems().isMotorOwned(1));
    EXPECT_FALSE(Launcher::getPlayer().getItems().isMotorOwned(2));
    EXPECT_EQ(Launcher::getPlayer().score, 5000);
    restarted.openShowroom();
    restarted.showroom().ShowNextMotor();
    EXPECT_EQ(restarted.text("motorPriceText"), "sudah beli");
}

TEST(BuyMotor, AFailedOrRefusedServerPurchaseGivesTheCoinsBack) {
    struct Case {
        ScriptedAnswer answer;
        bool network;  // true: nothing listens at the address
        // Expected for an error status or a dead connection. A 200 answer that refuses or cannot
        // be read also fails the purchase, but without the log line.
        bool loggedFailure;
        const char* why;
    };
    const Case cases[] = {
        {{200, R"({"success":false,"data":"not for sale"})"}, false, false, "the server refuses"},
        {{404, R"({"success":false,"data":"unknown user"})"}, false, true, "an error status"},
        {{200, "<html>busy</html>"}, false, false, "an answer that is not the record"},
        {{}, true, true, "nothing answers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedServer server({{"/players/buymotor", c.answer}});
        // The scripted server is created in the network case too, but the world is then pointed at
        // the dead address and does not reach it.
        GarageWorld garage(c.network ? std::string(kDeadServer) : server.url());
        garage.logInServerAccount(25000);
        buyCb100(garage);
        // Checked before any frame or poll runs after the click, so the answer cannot have been
        // handled yet and the refund cannot hide the charge.
        EXPECT_EQ(garage.coins(), 5000) << "charged while the request runs";
        ASSERT_TRUE(garage.runUntil([&] { return garage.shown("ResultBeli"); }));
        EXPECT_EQ(garage.text("ResultBeliText"), "Gagal membeli motor");
        EXPECT_EQ(garage.coins(), 25000);
        // The refund has to reach the store as well as the player in memory, or a restart would
        // bring back the lower balance.
        EXPECT_EQ(garage.store->readInt(keys::kScore), 25000);
        EXPECT_EQ(garage.logged("gagl beli"), c.loggedFailure);
        EXPECT_FALSE(Launcher::getPlayer().getItems().isMotorOwned(1));
        EXPECT_FALSE(storedItemsHold(garage, 1));
        // Runs past the 2 seconds after which a successful purchase reloads the showroom.
        garage.runSeconds(2.5);
        EXPECT_EQ(garage.showroomLoads, 1) << "no reload after a failure";

        // A second try is charged once more, and only once.
        garage.buyer().BeliMotor();
        garage.click("ConfirmYes");
        garage.click("ConfirmYes");
        EXPECT_EQ(garage.coins(), 5000);
        // Waits for the refund rather than for ResultBeli, which the first failure has already
        // brought up and so cannot mark the second one.
        ASSERT_TRUE(garage.runUntil([&] { return garage.coins() == 25000; }));
    }
}

TEST(BuyMotor, AnAcceptedServerPurchaseKeepsTheServersRecord) {
    // The item field is JSON text inside the JSON record, hence the escaped quotes. Its motor list
    // and score match the state expected after buying motor 1 for 20000.
    const std::string record =
        R"({"user_id":42,"name":"Rider","item":"{\"motor\":[0,1],\"boreup\":[],\"modif\":[]}","score":5000,"token":null})";
    ScriptedServer server({{"/players/buymotor", {200, R"({"success":true,"data":"motor 1 owned"})"}},
                           {"/players/login", {200, record}},
                           {"/players/history", {200, R"({"success":true})"}}});
    GarageWorld garage(server.url());
    garage.logInServerAccount(25000);
    buyCb100(garage);
    ASSERT_TRUE(garage.runUntil([&] { return garage.shown("ResultBeli"); }));
    EXPECT_EQ(garage.text("ResultBeliText"), "Sukses membeli motor");
    EXPECT_EQ(garage.coins(), 5000);
    EXPECT_TRUE(storedItemsHold(garage, 1));
    ASSERT_TRUE(garage.runUntil([&] { return garage.showroomLoads == 2; }));
    // Compares the whole text, so a changed list, key order or spacing fails, not just a missing
    // motor 1.
    EXPECT_EQ(garage.store->readText(keys::kItem), R"({"motor":[0,1],"boreup":[],"modif":[]})");
    EXPECT_EQ(Launcher::getPlayer().user_id, kServerUserId);
}

TEST(BuyMotor, AnOwnedMotorcycleIsNotOffered) {
    GarageWorld garage;
    garage.signUpOffline(25000);
    garage.openShowroom();
    garage.buyer().BeliMotor();  // Beat Original
    EXPECT_FALSE(garage.shown("ConfirmSwitch"));
    // Calls the final step directly, without the dialog, so ownership has to be refused here as
    // well as when the purchase is opened.
    garage.buyer().finalBuyMotor(0);
    EXPECT_EQ(garage.coins(), 25000);
}

TEST(RentMotor, ANewRentalReplacesTheOldAndLeavesTheSelection) {
    GarageWorld garage;
    garage.signUpOffline(5000);
    // An older rental of motor 2 with 3 uses left. The new one must overwrite both values: the
    // remainder becomes 5, not 3 + 5 = 8.
    garage.store->writeInt(keys::kSewa, 2);
    garage.store->writeInt(keys::kSewaRemain, 3);
    garage.store->writeInt(keys::kSelectedMotor, 0);
    garage.openShowroom();
    garage.showroom().ShowNextMotor();
    // Renting has no confirmation step: this one click takes 1000 coins and writes the rental.
    garage.click("SewaMotor");
    EXPECT_EQ(garage.store->readInt(keys::kSewa), 1);
    EXPECT_EQ(garage.store->readInt(keys::kSewaRemain), 5);
    EXPECT_EQ(garage.store->readInt(keys::kSelectedMotor), 0);
    EXPECT_EQ(garage.coins(), 4000);
    EXPECT_EQ(garage.text("ResultBeliText"), "Sukses Sewa motor untuk 5 kali pakai");
    EXPECT_EQ(garage.launcher().activityReports.back().data, "sewa motor");
    garage.runSeconds(2.1);
    EXPECT_EQ(garage.showroomLoads, 2);
    garage.showroom().ShowNextMotor();
    EXPECT_TRUE(garage.shown("PakaiSewa")) << "the reloaded showroom offers the rented one";
}

TEST(RentMotor, RentingAnOwnedOneOrMotorZeroIsChargedLikeAnyOther) {
    struct Case {
        int index;
        const char* why;
    };
    const Case cases[] = {{0, "motor 0, owned by everyone"}, {2, "a motorcycle bought before"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GarageWorld garage;
        garage.signUpOffline(5000);
        keepOwnedMotor(2);
        // The showroom opens on the selected motor, so this has to be stored before openShowroom
        // for SewaMotor to act on the case's index.
        garage.store->writeInt(keys::kSelectedMotor, c.index);
        garage.openShowroom();
        garage.buyer().SewaMotor();
        // For motor 0 the stored index is 0, which says little by itself; the 1000 coins taken and
        // the activity report show that the rental went through.
        EXPECT_EQ(garage.coins(), 4000);
        EXPECT_EQ(garage.store->readInt(keys::kSewa), c.index);
        EXPECT_EQ(garage.launcher().activityReports.back().data, "sewa motor");
    }
}

}  // namespace
}  // namespace game::test
