// The gearbox: automatic and manual shifts, the rating of manual up-shifts, the shift delays,
// the boost a balloon grants and holding a stopped motorcycle.
#include "game/ui/flash_message.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

// Shares one flash message among the motorcycles a test builds. The world owns the component, and
// flashMessage just points at it.
class GearboxTest : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        flashMessage = &world.createObject("flash").addComponent<FlashMessage>();
    }
    BikeControl& manualBike() {
        BikeControl& bike = buildBike(false, "beat", false);
        startRace();
        return bike;
    }
    FlashMessage* flashMessage = nullptr;
};

// The rating follows the engine speed at the shift: 3999 gives nothing, 4000 to 4700 is good, 4750
// gives nothing again, and 4800 and 5200 are bad. Even the shift from neutral to first is rated.
TEST_F(GearboxTest, ManualUpShiftsAreRatedByEngineSpeed) {
    struct Case {
        float rpm;
        const char* flash;   // "" for none
        bool good;
    };
    const Case cases[] = {
        {3999.0f, "", false}, {4000.0f, "GOOD GEAR !!!", true}, {4700.0f, "GOOD GEAR !!!", true},
        {4750.0f, "", false}, {4800.0f, "BAD GEAR !!!", false},  {5200.0f, "BAD GEAR !!!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        BikeControl& bike = manualBike();
        ASSERT_TRUE(bike.NeutralGear) << "a manual box starts in neutral";
        // No time passes between the cases, so a text from the case before would still be showing.
        flashMessage->text.clear();
        const float bonusBefore = bike.bikeSetting.stiffnessBonus;
        bike.motorRPM = c.rpm;
        bike.ShiftUp();
        EXPECT_EQ(bike.currentGear, 1);
        EXPECT_FALSE(bike.NeutralGear);
        EXPECT_EQ(flashMessage->text, c.flash);
        const float grip = bike.wheels[1].collider->forwardFriction.stiffness;
        if (c.good) {
            EXPECT_FLOAT_EQ(bike.bikeSetting.stiffnessBonus, bonusBefore + 1.0f);
            // A good shift first raises the bonus by 1 and then uses the raised value as the grip
            // of wheel 1.
            EXPECT_FLOAT_EQ(grip, bike.bikeSetting.stiffnessBonus);
        } else {
            EXPECT_FLOAT_EQ(bike.bikeSetting.stiffnessBonus, bonusBefore) << "the bonus is never taken back";
            // The grip is halved after an unrated shift too, not just after a bad one: 3999 and
            // 4750 end here as well.
            EXPECT_FLOAT_EQ(grip, 0.5f * bike.bikeSetting.stiffness);
        }
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

TEST_F(GearboxTest, AGoodShiftShowsTheSpeedLinesAndTheFlashFades) {
    BikeControl& bike = manualBike();
    engine::GameObject& lines = world.createObject("speed lines");
    lines.setActive(false);
    bike.SpeedLines = engine::ObjectHandle(lines);
    bike.motorRPM = 4200.0f;
    bike.ShiftUp();
    EXPECT_TRUE(lines.activeSelf());
    // 2.1 s is past the 2 s of the flash but short of the 2.5 s of the speed lines; the 0.5 s
    // below brings it to 2.6 s, past both.
    runFor(2.1);
    EXPECT_EQ(flashMessage->text, "") << "the flash lasts 2 s";
    EXPECT_TRUE(lines.activeSelf());
    runFor(0.5);
    EXPECT_FALSE(lines.activeSelf()) << "the speed lines go 2.5 s after the shift";
}

TEST_F(GearboxTest, UpShiftsWaitASecondAndTopGearStillRates) {
    BikeControl& bike = manualBike();
    bike.motorRPM = 4100.0f;
    bike.ShiftUp();  // neutral -> 1
    bike.ShiftUp();  // ignored: within 1 s, no gear, no rating
    EXPECT_EQ(bike.currentGear, 1);
    // The bonus starts out equal to the base stiffness. Had the ignored second shift been rated as
    // well, it would stand 2 above the base here, not 1.
    EXPECT_FLOAT_EQ(bike.bikeSetting.stiffnessBonus, bike.bikeSetting.stiffness + 1.0f);
    for (int gear = 2; gear <= 5; ++gear) {
        runFor(1.05);
        bike.motorRPM = 4100.0f;  // the engine speed at the moment of the press
        bike.ShiftUp();
        EXPECT_EQ(bike.currentGear, gear);
    }
    const float bonus = bike.bikeSetting.stiffnessBonus;
    runFor(1.05);
    bike.motorRPM = 4100.0f;
    bike.ShiftUp();  // top gear: no change, but rated
    EXPECT_EQ(bike.currentGear, 5);
    EXPECT_FLOAT_EQ(bike.bikeSetting.stiffnessBonus, bonus + 1.0f);
}

TEST_F(GearboxTest, TheManualSequenceRunsReverseNeutralFirst) {
    BikeControl& bike = manualBike();
    // Gear 0 stands for two places, so the pair is needed: (0, false) is reverse and (0, true) is
    // neutral.
    auto state = [&] { return std::make_pair(bike.currentGear, bike.NeutralGear); };
    bike.ShiftDown();  // neutral -> reverse
    EXPECT_EQ(state(), std::make_pair(0, false));
    // Down-shifts wait a mere 0.1 s, so 0.15 s is enough; the second press is then stopped by the
    // end of the sequence and not by the delay.
    runFor(0.15);
    bike.ShiftDown();  // reverse: nothing further down
    EXPECT_EQ(state(), std::make_pair(0, false));
    bike.ShiftUp();  // reverse -> neutral
    EXPECT_EQ(state(), std::make_pair(0, true));
    runFor(1.05);
    bike.ShiftUp();  // neutral -> first
    EXPECT_EQ(state(), std::make_pair(1, false));
    runFor(1.05);
    bike.ShiftDown();  // first -> neutral
    EXPECT_EQ(state(), std::make_pair(0, true));
    bike.ShiftDown();  // within 0.1 s: ignored
    EXPECT_EQ(state(), std::make_pair(0, true));
}

TEST_F(GearboxTest, AnAutomaticBoxShiftsAtOnceAndIsNeverRated) {
    BikeControl& bike = buildBike();
    startRace();
    const float grip = bike.wheels[1].collider->forwardFriction.stiffness;
    // In a manual box 4800 would flash "BAD GEAR !!!" and halve the grip, so an unchanged grip and
    // an empty text show that the rating was skipped.
    bike.motorRPM = 4800.0f;
    bike.ShiftUp();
    EXPECT_EQ(bike.currentGear, 1) << "the first shift is always accepted";
    EXPECT_EQ(flashMessage->text, "");
    EXPECT_FLOAT_EQ(bike.wheels[1].collider->forwardFriction.stiffness, grip);
    runFor(0.2);
    bike.ShiftDown();
    EXPECT_EQ(bike.currentGear, 1) << "within 1 s of an up-shift";
    runFor(1.0);
    bike.ShiftDown();
    EXPECT_EQ(bike.currentGear, 0);
    runFor(0.2);
    bike.ShiftDown();
    EXPECT_EQ(bike.currentGear, 0) << "no gear below 0";
}

TEST_F(GearboxTest, ABalloonGrantsTheBoostAndAStopHoldsTheBike) {
    BikeControl& bike = buildBike();
    startRace();
    bike.AddThurst();
    EXPECT_TRUE(bike.dapatBalonBeruntung);
    bike.GasMotor();
    EXPECT_TRUE(bike.ButtonGasPressed);
    bike.UnGasMotor();
    EXPECT_FALSE(bike.ButtonGasPressed);
    // Set to 3 so that the drop to gear 0 is visible. No time passes after StopBike, so the values
    // checked are those it leaves itself.
    bike.currentGear = 3;
    bike.pelanggaran = true;
    bike.StopBike();
    EXPECT_EQ(bike.accelFwd, -4.0f);
    EXPECT_EQ(bike.currentGear, 0);
    EXPECT_TRUE(bike.brake);
    EXPECT_TRUE(bike.NeutralGear);
}

}  // namespace
}  // namespace game::test
