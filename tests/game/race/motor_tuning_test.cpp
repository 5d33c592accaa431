// The tuning records of the four catalogue motorcycles: each is complete and sane for the drive
// model that reads it, and the look-ups by index and by motor type find the right one.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/physics/wheel_collider.h"
#include "game/race/motor_tuning.h"

namespace game::test {
namespace {

// The comparisons are strict, so a curve whose two slips are equal, or whose asymptote is as high
// as the extremum, fails. The extremum value is taken from a default FrictionCurve, because the
// tuning record has none of its own.
bool curveFalls(const FrictionCurveTuning& curve) {
    // The collider keeps its own extremum value: the asymptote must lie after and below it.
    const float extremumValue = engine::FrictionCurve{}.extremumValue;
    return curve.extremumSlip > 0.0f && curve.extremumSlip < curve.asymptoteSlip && curve.asymptoteValue > 0.0f &&
           curve.asymptoteValue < extremumValue;
}

// Starts at index 2 because gears[0] is reverse and has a negative ratio, so the first pair
// compared is second gear against first. Equal neighbours fail, and so does a NaN, since the
// comparison is written as "not less than".
bool gearsDescend(const MotorTuning& t) {
    for (std::size_t i = 2; i < t.gears.size(); ++i) {
        if (!(t.gears[i] < t.gears[i - 1])) return false;
    }
    return t.gears[1] > 0.0f;
}

bool boreupStepsDescend(const MotorTuning& t) {
    for (std::size_t i = 0; i < t.boreupGrip.size(); ++i) {
        if (!(t.boreupGrip[i].grip > 0.0f && t.boreupGrip[i].level > 0)) return false;
        if (i > 0 && !(t.boreupGrip[i].level < t.boreupGrip[i - 1].level &&
                       t.boreupGrip[i].grip <= t.boreupGrip[i - 1].grip)) {
            return false;
        }
    }
    return true;
}

// Each rule carries its name and its reason, both printed when a record breaks it. std::function
// lets the table mix lambdas with the named functions above.
struct Check {
    const char* what;
    std::function<bool(const MotorTuning&)> holds;
    const char* why;
};

// One row is one independent rule, applied to each model in turn. A new field that the drive model
// divides by, or uses as a limit, belongs here with its own row.
const Check kChecks[] = {
    {"positive masses", [](const MotorTuning& t) { return t.mass > 0.0f && t.wheelWeight > 0.0f; },
     "a massless body or wheel makes the physics divide by zero"},
    {"upgrade factors not negative",
     [](const MotorTuning& t) {
         // Zero is allowed: the upgrade then has no effect, while a negative factor would turn it
         // into a penalty.
         return t.gripPerEngineLevel >= 0.0f && t.powerPerTyreLevel >= 0.0f && t.massPerShockLevel >= 0.0f &&
                t.massPerFrameLevel >= 0.0f;
     },
     "a bought upgrade must never make the motorcycle worse"},
    {"reverse then forward gears", [](const MotorTuning& t) { return t.gears[0] < 0.0f; },
     "gear 0 drives backwards and sets the speed below which the inputs swap"},
    {"forward gears descend", gearsDescend, "each up-shift lowers the engine speed; a rising ratio never lets the automatic box settle"},
    {"idle below shift-down below shift-up",
     [](const MotorTuning& t) { return 0.0f < t.idleRPM && t.idleRPM < t.shiftDownRPM && t.shiftDownRPM < t.shiftUpRPM; },
     "with shift-up at or below shift-down the automatic box shifts up and down every step; the pitch scale divides by shift-up minus idle"},
    {"shift-up under the engine cap", [](const MotorTuning& t) { return t.shiftUpRPM < 5200.0f; },
     "the engine speed is knocked back to 5200 rpm past 5500: an automatic box set above never shifts up"},
    {"forward friction falls after its extremum", [](const MotorTuning& t) { return curveFalls(t.forwardFriction); },
     "a spinning tyre must push less than a gripping one, or grip stops deciding the launch"},
    {"sideways friction falls after its extremum", [](const MotorTuning& t) { return curveFalls(t.sidewaysFriction); },
     "the same curve shape sideways; an asymptote before the extremum is no curve"},
    {"grip base and share", [](const MotorTuning& t) { return t.stiffness > 0.0f && t.startGripShare > 0.0f && t.startGripShare <= 1.0f; },
     "the start grip is a share of the base; no grip means no drive at all"},
    {"boost above power", [](const MotorTuning& t) { return t.bikePower > 0.0f && t.shiftPower > t.bikePower; },
     "a balloon's boost that is not stronger than the engine is no boost"},
    {"bore-up steps descend", boreupStepsDescend, "the first step at or under the level wins: a higher bore-up never grips less"},
    {"suspension", [](const MotorTuning& t) { return t.springs > 0.0f && t.dampers > 0.0f && t.suspensionDistance > 0.0f && t.wheelRadius > 0.0f; },
     "the wheels ride on the springs' ray: no travel or no spring drops the bike onto its chassis"},
    {"steering", [](const MotorTuning& t) { return t.maxSteerAngle >= 1.0f && t.maxTurn > 0.0f; },
     "the steering fall-off is clamped to 1..maxSteerAngle, an empty range below 1"},
    {"wheelie", [](const MotorTuning& t) { return t.maxWheelie > 0.0f && t.speedWheelie > 0.0f; },
     "the boost lifts the front wheel up to maxWheelie at speedWheelie"},
    {"brakes", [](const MotorTuning& t) { return t.brakePower > t.coastBrakeTorque && t.coastBrakeTorque > 0.0f && t.limiterBrakeTorque > 0.0f && t.slipBrake > 0.0f; },
     "the brake must stop harder than a shut throttle does"},
    {"speed limits", [](const MotorTuning& t) { return t.LimitForwardSpeed > t.LimitBackwardSpeed && t.LimitBackwardSpeed > 0.0f; },
     "reverse is the slow direction; a zero limit means no drive"},
    {"speed unit", [](const MotorTuning& t) { return t.speedUnit > 0.0f; },
     "every speed threshold of the drive model is in this unit"},
};

// The parameter is a model's index in the catalogue, so a record added to it is checked as soon as
// kMotorCount grows.
class MotorTuningRecord : public ::testing::TestWithParam<int> {};

TEST_P(MotorTuningRecord, IsCompleteAndSane) {
    const MotorTuning& tuning = motorTuning(GetParam());
    // EXPECT and not ASSERT, so that one broken rule does not hide the others of the same model.
    for (const Check& check : kChecks) EXPECT_TRUE(check.holds(tuning)) << check.what << ": " << check.why;
}

TEST_P(MotorTuningRecord, IsFoundByItsMotorType) {
    const MotorTuning& tuning = motorTuning(GetParam());
    // Has to stop the test here: building a std::string from a null pointer on the next line is
    // undefined behaviour.
    ASSERT_NE(tuning.motorType, nullptr);
    // Compares addresses, so the look-up must return the catalogue's own record and not a
    // different one with equal numbers. It also fails if an earlier model has the same motor type.
    EXPECT_EQ(&motorTuning(std::string(tuning.motorType)), &tuning);
}

// Range leaves out its end, so the indices run from 0 to kMotorCount - 1. The motor type becomes
// part of the test name, and GoogleTest accepts just letters, digits and underscores there and
// needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Catalogue, MotorTuningRecord, ::testing::Range(0, kMotorCount),
                         [](const ::testing::TestParamInfo<int>& model) { return std::string(motorTuning(model.param).motorType); });

TEST(MotorTuning, EachModelHasItsOwnMotorType) {
    std::set<std::string> types;
    for (int i = 0; i < kMotorCount; ++i) types.insert(motorTuning(i).motorType);
    // The set drops repeats, so two models with the same type leave it one short of kMotorCount.
    EXPECT_EQ(types.size(), static_cast<std::size_t>(kMotorCount)) << "the stat keys of two models would be shared";
    // An empty type must stay free, because a look-up with "" is meant to fall back to model 0.
    EXPECT_EQ(types.count(""), 0u);
}

TEST(MotorTuning, LookUpsOutsideTheCatalogue) {
    struct Case {
        int index;
        int expected;
        const char* why;
    };
    const Case cases[] = {{-1, 0, "below the catalogue: the always-owned first model"},
                          {kMotorCount, kMotorCount - 1, "past the end: the last model, never past the array"}};
    // Addresses again: a bad index has to land on an existing record. Index -1 goes up to 0, and
    // kMotorCount goes down to the last one.
    for (const Case& c : cases) EXPECT_EQ(&motorTuning(c.index), &motorTuning(c.expected)) << c.why;
    EXPECT_EQ(&motorTuning(std::string_view("vespa")), &motorTuning(0)) << "an unknown motor type rides on model 0";
    EXPECT_EQ(&motorTuning(std::string_view("")), &motorTuning(0)) << "a controller with no motor type";
    EXPECT_EQ(&motorTuning(std::string_view("Ninja")), &motorTuning(0)) << "the motor type text is matched exactly";
}

}  // namespace
}  // namespace game::test
