// The showroom: what it shows for each catalogue index and ownership, the two views, turning,
// and the stored selection it opens on.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "tests/game/garage/garage_world.h"

namespace game::test {
namespace {

// There is no shared set-up: a test signs up and writes its keys first and opens the showroom
// afterwards, because the stored selection is read on opening. One test skips the sign-up to see
// the showroom without a player.
class ShowRoomTest : public ::testing::Test {
protected:
    // An offline profile that owns `extra` motorcycles besides motor 0.
    void ownAlso(std::vector<int> extra) {
        for (int index : extra) keepOwnedMotor(index);
    }
    // Steps forward until the index comes up and relies on the wrap from the last model to 0, so a
    // lower index is reached as well. An index outside 0 to 3 would never match and the loop would
    // not end.
    void showIndex(int index) {
        while (garage.showroom().selectedIndex != index) garage.showroom().ShowNextMotor();
    }
    // The turn of display model `name` about the up axis, degrees (positive: +z towards +x).
    float yawOf(const char* name) {
        engine::GameObject* model = findInScene(garage.world, name);
        // Throws because the fatal gtest assertions can only be used in functions returning void,
        // and this one returns the angle.
        if (model == nullptr) throw std::runtime_error("no model");
        // Turns the +z axis by the model's rotation and measures where it ends up. An unturned
        // model gives atan2(0, 1) = 0 degrees, and one facing +x gives 90.
        const glm::vec3 forward = model->transform().rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
    GarageWorld garage;
};

// Pins the whole opening state of a new profile: the owned motorcycle offers use and upgrade but
// not buying, and the motorcycle view is on with the engine parts hidden.
TEST_F(ShowRoomTest, NewProfileOpensOnBeatOriginalOwnedWithItsButtons) {
    garage.signUpOffline(1500);
    garage.openShowroom();
    EXPECT_EQ(garage.showroom().selectedIndex, 0);
    EXPECT_EQ(garage.text("bikeName"), "Beat Original");
    EXPECT_EQ(garage.text("motorPriceText"), "sudah beli");
    EXPECT_TRUE(garage.shown("btnPakaiMotor"));
    EXPECT_TRUE(garage.shown("btnUpgradeMotor"));
    EXPECT_FALSE(garage.shown("btnBeliMotor"));
    EXPECT_FALSE(garage.shown("PakaiSewa"));
    EXPECT_TRUE(garage.shown("BodyModif"));
    EXPECT_FALSE(garage.shown("MesinModif"));
    EXPECT_TRUE(garage.shown("UIShowRoom"));
    EXPECT_FALSE(garage.shown("UIEngineUpgrade0"));
    EXPECT_TRUE(garage.shown("Motor0"));
    EXPECT_FALSE(garage.shown("Motor1"));
    EXPECT_FLOAT_EQ(garage.fill("EngineStats"), 170.0f / 300.0f);
    EXPECT_FLOAT_EQ(garage.fill("AeroDynamicStats"), 0.2f);
}

// Each row overwrites the stored index and opens the showroom again. Any value outside 0 to 3
// opens on 0, so 4 does not become 3.
TEST_F(ShowRoomTest, StoredSelectionOutsideTheCatalogueOpensOnZero) {
    struct Case {
        int stored;
        int opensOn;
        const char* why;
    };
    const Case cases[] = {
        {7, 0, "past the last model: the lists have no entry 7"},
        {-1, 0, "negative"},
        {4, 0, "one past the catalogue"},
        {3, 3, "a valid index is kept"},
    };
    garage.signUpOffline(1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        garage.store->writeInt(keys::kSelectedMotor, c.stored);
        garage.openShowroom();
        EXPECT_EQ(garage.showroom().selectedIndex, c.opensOn);
        EXPECT_TRUE(garage.shown("Motor" + std::to_string(c.opensOn)));
    }
}

// Starts on the last index, 3, through the stored selection, so one step is enough to test the
// wrap to 0. The old model must be hidden as well as the new one shown.
TEST_F(ShowRoomTest, ShowNextMotorWrapsAfterTheLastModel) {
    garage.signUpOffline(1500);
    garage.store->writeInt(keys::kSelectedMotor, 3);
    garage.openShowroom();
    garage.showroom().ShowNextMotor();
    EXPECT_EQ(garage.showroom().selectedIndex, 0);
    EXPECT_EQ(garage.text("bikeName"), "Beat Original");
    EXPECT_TRUE(garage.shown("Motor0"));
    EXPECT_FALSE(garage.shown("Motor3"));
}

// All models are owned here, so the differences between rows come from the model alone. Use is
// offered for each of them, while the upgrade button appears only for index 3 among these rows.
TEST_F(ShowRoomTest, OwnedModelsShowUseAndOnlyZeroAndThreeTheUpgrade) {
    struct Case {
        int index;
        bool upgrade;
        bool body;
        const char* why;
    };
    const Case cases[] = {
        {2, false, false, "Metic Modif has no stat panel, and its body panel waits for the view switch"},
        {3, true, false, "Ninja R Modif has both"},
        {1, false, false, "CB 100: no stat panel, never the body panel"},
    };
    garage.signUpOffline(1500);
    ownAlso({1, 2, 3});
    garage.openShowroom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The rows are visited as 2, 3, 1. The last step passes the end of the catalogue, 3 to 0
        // to 1, so the buttons are also checked after a wrap.
        showIndex(c.index);
        EXPECT_EQ(garage.text("motorPriceText"), "sudah beli");
        EXPECT_TRUE(garage.shown("btnPakaiMotor"));
        EXPECT_FALSE(garage.shown("btnBeliMotor"));
        EXPECT_EQ(garage.shown("btnUpgradeMotor"), c.upgrade);
        EXPECT_EQ(garage.shown("BodyModif"), c.body);
    }
}

TEST_F(ShowRoomTest, CB100NeverShowsTheBodyPanelInEitherView) {
    garage.signUpOffline(1500);
    garage.openShowroom();
    showIndex(1);
    // The showroom opens in the motorcycle view, so the first switch gives "Mesin" and the labels
    // alternate from there. In the middle pass, back in the motorcycle view, CB 100 still shows
    // the engine panel where other models would show the body panel.
    for (const char* label : {"Mesin", "Motor", "Mesin"}) {
        garage.showroom().SwitchObject();
        EXPECT_EQ(garage.text("btnSwitch"), label) << "the label names the view on show";
        EXPECT_FALSE(garage.shown("BodyModif"));
        EXPECT_TRUE(garage.shown("MesinModif"));
    }
}

TEST_F(ShowRoomTest, SwitchingBackFromTheEngineShowsTheBodyPanelForTwoAndThree) {
    garage.signUpOffline(1500);
    garage.openShowroom();
    for (int index : {2, 3}) {
        SCOPED_TRACE(index);
        showIndex(index);
        // The body panel has to start hidden, or the check after the second switch would prove
        // nothing.
        ASSERT_FALSE(garage.shown("BodyModif"));
        garage.showroom().SwitchObject();
        EXPECT_TRUE(garage.shown("Mesin" + std::to_string(index)));
        EXPECT_FALSE(garage.shown("Motor" + std::to_string(index)));
        EXPECT_FALSE(garage.shown("BodyModif"));
        // The second switch returns to the motorcycle view and now brings up the body panel. It
        // also leaves the view as it was, so the next index starts from the same state.
        garage.showroom().SwitchObject();
        EXPECT_TRUE(garage.shown("BodyModif"));
        EXPECT_FALSE(garage.shown("MesinModif"));
        EXPECT_TRUE(garage.shown("Motor" + std::to_string(index)));
    }
}

// Renting does not count as owning: the price and the buy button stay, and riding goes through a
// separate button that shows the races left.
TEST_F(ShowRoomTest, RentedNotOwnedShowsThePriceAndBuyAndRidesThroughPakaiSewa) {
    garage.signUpOffline(1500);
    garage.store->writeInt(keys::kSewa, 2);
    garage.store->writeInt(keys::kSewaRemain, 5);
    garage.openShowroom();
    showIndex(2);
    EXPECT_EQ(garage.text("motorPriceText"), "Price 20.000");
    EXPECT_TRUE(garage.shown("btnBeliMotor"));
    EXPECT_FALSE(garage.shown("btnPakaiMotor"));
    EXPECT_FALSE(garage.shown("btnUpgradeMotor"));
    ASSERT_TRUE(garage.shown("PakaiSewa"));
    EXPECT_EQ(garage.text("PakaiSewaText"), "Pakai Sewa (5x)");

    // Using the rental stores its index as the selected motorcycle, and the button then goes away
    // because that choice has been made.
    garage.click("PakaiSewa");
    EXPECT_EQ(garage.store->readInt(keys::kSelectedMotor), 2);
    EXPECT_FALSE(garage.shown("PakaiSewa"));

    showIndex(3);
    EXPECT_FALSE(garage.shown("PakaiSewa")) << "only the rented one offers it";
}

// The step is taken while the engine of motorcycle 0 is on show. The view must fall back to the
// motorcycle, and both the old engine and the old model must be hidden, or two models would stand
// on the stage together.
TEST_F(ShowRoomTest, ChangingTheMotorcycleInTheEngineViewReturnsToTheMotorcycleView) {
    garage.signUpOffline(1500);
    garage.openShowroom();
    garage.showroom().SwitchObject();
    ASSERT_TRUE(garage.shown("Mesin0"));
    ASSERT_TRUE(garage.shown("MesinModif"));
    garage.showroom().ShowNextMotor();
    EXPECT_EQ(garage.showroom().selectedObject, "Motor");
    EXPECT_FALSE(garage.shown("Mesin0"));
    EXPECT_FALSE(garage.shown("MesinModif"));
    EXPECT_TRUE(garage.shown("Motor1"));
    EXPECT_FALSE(garage.shown("Motor0"));
}

TEST_F(ShowRoomTest, TurnsFiftyDegreesPerSecondEitherWay) {
    struct Case {
        void (ShowRoom::*start)();
        float degrees;
        const char* why;
    };
    const Case cases[] = {
        {&ShowRoom::PutarKanan, 50.0f, "kanan turns +z towards +x"},
        {&ShowRoom::PutarKiri, -50.0f, "kiri turns the other way"},
    };
    garage.signUpOffline(1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Opened again for each row so that the second turn is measured from zero. Carried over
        // from the first, -50 degrees would end at 0.
        garage.openShowroom();
        (garage.showroom().*c.start)();
        // One second at 50 degrees per second gives 50 degrees. The 0.5 tolerance equals a
        // hundredth of a second of turning and absorbs frame rounding.
        garage.runSeconds(1.0);
        EXPECT_NEAR(yawOf("Motor0"), c.degrees, 0.5f);
        garage.showroom().StopPutar();
        // Had the turn not stopped, this half second would add another 25 degrees, far outside the
        // tolerance.
        garage.runSeconds(0.5);
        EXPECT_NEAR(yawOf("Motor0"), c.degrees, 0.5f) << "stopped";
    }
    EXPECT_TRUE(garage.logged("puter called kiri"));
}

// No sign-up happens, so ownership is unknown. The buttons that depend on it are hidden, while the
// name and the model need only the catalogue and still appear.
TEST_F(ShowRoomTest, WithoutAPlayerRecordTheButtonsHideButTheModelShows) {
    garage.openShowroom();
    EXPECT_TRUE(garage.logged("failed load players item"));
    EXPECT_FALSE(garage.shown("btnBeliMotor"));
    EXPECT_FALSE(garage.shown("btnPakaiMotor"));
    EXPECT_FALSE(garage.shown("btnUpgradeMotor"));
    EXPECT_EQ(garage.text("bikeName"), "Beat Original");
    EXPECT_TRUE(garage.shown("Motor0"));
}

TEST_F(ShowRoomTest, SwitchWithoutALabelChangesNothingAndBackToLobbyLoadsSceneZero) {
    garage.signUpOffline(1500);
    garage.openShowroom();
    // Clears the label reference to reach the early exit. The switch must log it and leave both
    // the view name and the visible model alone, not stop halfway.
    garage.showroom().btnSwitch.reset();
    garage.showroom().SwitchObject();
    EXPECT_TRUE(garage.logged("btnSwitch null"));
    EXPECT_EQ(garage.showroom().selectedObject, "Motor");
    EXPECT_TRUE(garage.shown("Motor0"));

    garage.showroom().BackToLobby();
    // A frame is run between the request and the check, which gives the scene change time to take
    // effect.
    garage.world.runFrame(GarageWorld::kFrame);
    EXPECT_TRUE(garage.logged("BacktoLobby"));
    EXPECT_EQ(garage.world.activeScene(), kLobbySceneNumber);
}

}  // namespace
}  // namespace game::test
