// The race screen's readable parts: the tachometer's one rpm-to-angle mapping and the scale
// drawn on it, the start lights' copy with its "GO!", and the time-slip card's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ui/race_hud.h"
#include "game/ui/start_lights_display.h"
#include "game/ui/tachometer_scale.h"
#include "game/ui/time_slip_card.h"

namespace game {
namespace {

// Checks the race screen's widgets mostly by what the player would see. The dial tests build the
// real HUD, lay it out in a fixed window and compare the direction of each mark on screen with
// needleAngle, the mapping that the first test pins down with plain numbers. The start lights are
// stepped in frames of 0.025 s to time the "GO!". The card is tested twice, first as pure text
// made from marks and then on the named texts that show it.
constexpr double kFrame = 0.025;

// The component, or a thrown failure when the object lacks it.
template <typename T> T& partOf(const engine::GameObject& object) {
    // Throwing lets the helper return a reference: the fatal gtest assertions work only in
    // functions that return void. The object's name goes into the message because the call site is
    // not reported.
    T* found = object.getComponent<T>();
    if (found == nullptr) throw std::logic_error(object.name() + " lacks the component");
    return *found;
}

struct AngleCase {
    float rpm;
    float angle;
    const char* why;
};

TEST(TachometerAngle, MapsEngineSpeedToTheNeedlesAngle) {
    const AngleCase cases[] = {
        {0.0f, -175.0f, "a stopped engine rests just above pointing left"},
        {700.0f, -140.0f, "idle"},
        {3500.0f, 0.0f, "pointing right"},
        {4000.0f, 25.0f, "the GOOD window opens"},
        {4700.0f, 60.0f, "the GOOD window closes"},
        {4800.0f, 65.0f, "BAD from here: the silent gap is 5 degrees wide"},
        {5300.0f, 90.0f, "the needle reaches its stop, pointing down"},
        {6000.0f, 90.0f, "and stays there: no overshoot past the stop"},
        {-200.0f, -180.0f, "a negative reading (rolling back) stops at -180"},
    };
    // The mapping is a straight line of 0.05 degrees per rpm from -175, held between -180 and 90.
    // So 4000 rpm gives 4000 * 0.05 - 175 = 25, while 6000 would give 125 and is held at 90, and
    // -200 would give -185 and is held at -180.
    for (const AngleCase& c : cases) EXPECT_FLOAT_EQ(needleAngle(c.rpm), c.angle) << c.rpm << " rpm: " << c.why;
}

// The race screen laid out in a 1280x720 window: rectangles as the screen shows them.
class RaceScreenLayout : public ::testing::Test {
protected:
    void SetUp() override {
        world.addSystem(&ui);
        hud = buildRaceHud(world);
        // Size first, then layout: the rectangles read by the tests are those worked out by the
        // latest layout call.
        ui.setWindowSize({1280.0f, 720.0f});
        ui.layout();
    }
    // The name must exist, as the result of find is dereferenced unchecked, and the rectangle is
    // current only after a layout.
    const engine::UiRect& rectOf(const std::string& name) {
        return partOf<engine::RectTransform>(*world.find(name)).rect();
    }
    // The direction, in degrees clockwise from pointing right, from the dial's centre to the
    // middle of `name` on screen.
    float directionOf(const std::string& name) {
        const glm::vec2 centre = rectOf("Tachometer").centre(), at = rectOf(name).centre();
        // With y running down the screen, atan2 grows clockwise, the same sense as needleAngle. A
        // mark straight below the centre gives 90, where the needle has its stop, and one straight
        // above gives -90.
        return glm::degrees(std::atan2(at.y - centre.y, at.x - centre.x));
    }
    // The world was given a pointer to ui, and ui, declared after world, is destroyed before it;
    // taking it out here keeps the world from holding a dead pointer.
    void TearDown() override { world.removeSystem(&ui); }
    engine::World world;
    engine::UiSystem ui{world};
    RaceHud hud;
};

// A scale mark at some rpm must sit where the needle points at that rpm: the screen's y runs
// down, the needle turns clockwise, and the marks are placed by the same mapping.
TEST_F(RaceScreenLayout, EveryTickSitsWhereTheNeedlePointsAtItsRpm) {
    int ticks = 0;
    for (int rpm = 0; rpm <= 5000; rpm += 500, ++ticks) {
        SCOPED_TRACE(rpm);
        const std::string tick = "TachometerTick" + std::to_string(rpm);
        // Half a degree is 10 rpm on this scale, enough for rounding in the layout but far less
        // than the 25 degrees between ticks.
        EXPECT_NEAR(directionOf(tick), needleAngle(static_cast<float>(rpm)), 0.5f);
        // Drawn along the radius, as the needle is at that rpm (turned counter-clockwise by -angle).
        const float turn = world.find(tick)->transform().localEulerAngles().z;
        // The two angles turn in opposite senses, so their sum is zero up to a full turn. At 5000
        // rpm the needle is at 75; a stored turn of 285 adds up to 360, which remainder folds to
        // 0.
        EXPECT_NEAR(std::remainder(turn + needleAngle(static_cast<float>(rpm)), 360.0f), 0.0f, 0.01f);
    }
    EXPECT_EQ(ticks, 11) << "a tick every 500 rpm from 0 to 5000";
    for (int thousand = 0; thousand <= 5; ++thousand) {
        const std::string id = std::to_string(thousand * 1000);
        // The position is read from the number's own object, while its wording sits on a separate
        // one whose name ends in "Text". The dial counts in thousands, so the mark at 3000 reads
        // "3".
        EXPECT_NEAR(directionOf("TachometerNumber" + id), needleAngle(thousand * 1000.0f), 0.5f) << id;
        EXPECT_EQ(partOf<engine::Text>(*world.find("TachometerNumber" + id + "Text")).text,
                  std::to_string(thousand));
    }
}

// The bands are chords along the rim: the first begins and the last ends at the window's rpm,
// with no piece outside it.
TEST_F(RaceScreenLayout, TheGreenAndRedBandsCoverExactlyTheShiftWindows) {
    // The limits come from the tachometer's own constants, so the bands are held to the same
    // windows as those constants rather than to copied numbers.
    struct Band {
        const char* name;
        float from, to;
        const char* why;
    } bands[] = {
        {"TachometerGood", tachometer::kGoodShiftFromRpm, tachometer::kGoodShiftToRpm, "a GOOD up-shift"},
        {"TachometerBad", tachometer::kBadShiftFromRpm, tachometer::kNeedleStopRpm, "a BAD one, up to the stop"},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.why);
        std::vector<float> middles;
        // Pieces are numbered from 0 without gaps; the first missing number ends the band.
        for (int i = 0; world.find(band.name + std::to_string(i)); ++i) {
            middles.push_back(directionOf(band.name + std::to_string(i)));
        }
        // The spacing below needs two pieces, and the fatal form stops the test before middles[1]
        // is read.
        ASSERT_GE(middles.size(), 2u);
        // Only the middles of the pieces can be measured, so the ends lie half a spacing further
        // out. Middles at 30 and 40 degrees, for example, give a half of 5 and a band that begins
        // at 25. This relies on pieces of equal angle.
        const float half = 0.5f * (middles[1] - middles[0]);
        EXPECT_NEAR(middles.front() - half, needleAngle(band.from), 0.5f);
        EXPECT_NEAR(middles.back() + half, needleAngle(band.to), 0.5f);
    }
    // Children draw in order: the scale must come before the needle under the dial.
    const auto& parts = world.find("Tachometer")->transform().children();
    // Gives the position of a named part among the dial's direct children, which is its place in
    // the drawing order.
    const auto at = [&](const char* name) {
        return std::find_if(parts.begin(), parts.end(), [&](const engine::Transform* part) {
                   return part->gameObject().name() == name;
               }) - parts.begin();
    };
    EXPECT_LT(at("TachometerScale"), at("Needle")) << "the needle is drawn over the scale";
}

TEST_F(RaceScreenLayout, TheResultAlertsHoldTheirCardInsideAndAreOpaque) {
    for (const engine::ObjectHandle& alert : {hud.alertMenang, hud.alertKalah}) {
        SCOPED_TRACE(alert->name());
        // The search runs before the alert is switched on, so it passes true to take in inactive
        // objects as well.
        auto* card = alert->getComponentInChildren<TimeSlipCard>(true);
        ASSERT_NE(card, nullptr);
        alert->setActive(true);
        // The layout is run again because the alert has only now become active; its rectangles are
        // read after that.
        ui.layout();
        const engine::UiRect panel = partOf<engine::RectTransform>(*alert).rect();
        const engine::UiRect slip = partOf<engine::RectTransform>(card->gameObject()).rect();
        EXPECT_GE(slip.min.y, panel.min.y);
        EXPECT_LE(slip.max.y, panel.max.y) << "the card lies on its alert";
        EXPECT_GE(slip.min.x, panel.min.x);
        EXPECT_LE(slip.max.x, panel.max.x);
        // With y running down, min.y is a top edge and max.y a bottom one: the card's top must not
        // rise above the bottom of the alert's line.
        EXPECT_GE(slip.min.y, rectOf(alert->name() + "Line").max.y) << "under the alert's own lines";
        EXPECT_EQ(partOf<engine::Image>(*alert).colour.a, 1.0f);
        // Hidden again so that the second alert is laid out and measured without the first.
        alert->setActive(false);
    }
    EXPECT_EQ(partOf<engine::Image>(*hud.alertCuriStart).colour.a, 1.0f);
}

// The copy on the screen, driven as the light controller drives it.
class StartLights : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = world.createObject("canvas");
        display = &buildStartLightsDisplay(world, canvas);
    }
    int greenLamps() const {
        int green = 0;
        // The lamps are counted by colour, not by asking the display, which lets the tests compare
        // lightsShown() with what is really drawn.
        for (const auto& lamp : display->lamps) green += lamp->colour == StartLightsDisplay::kGreen ? 1 : 0;
        return green;
    }
    void run(double seconds) {
        // Rounds to whole frames: 0.9 s is 36 of them and 0.2 s is 8.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    engine::World world;
    // Points at a component that lives in the world above, so it is valid only as long as that
    // world.
    StartLightsDisplay* display = nullptr;
};

TEST_F(StartLights, LightsAsManyLampsAsTheStripHasLit) {
    struct Case {
        int lit, green;
        const char* why;
    } cases[] = {
        {0, 0, "dark before the first light"},
        {1, 1, "light 1"},
        {2, 2, "light 2"},
        {3, 3, "light 3: all green"},
        {7, 3, "above three counts as three"},
        {-1, 0, "below nothing is nothing"},
    };
    // One display goes through all the rows, so the last one also shows that lamps go dark again:
    // after 7 has lit three, -1 must leave none green.
    for (const Case& c : cases) {
        display->showLights(c.lit);
        EXPECT_EQ(greenLamps(), c.green) << c.why;
        EXPECT_EQ(display->lightsShown(), c.green) << c.why;
        // Lamps past the count must have the dark colour, not merely be something other than
        // green. With one lit, that means lamps 1 and 2.
        for (int i = c.green; i < 3; ++i) EXPECT_EQ(display->lamps[i]->colour, StartLightsDisplay::kDark) << c.why;
    }
}

TEST_F(StartLights, GoShowsForAboutASecondAtTheThirdLightOnly) {
    display->showLights(1);
    display->showLights(2);
    // A full second at two lights, so a "GO!" that came by time instead of by the third light
    // would show up here.
    run(1.0);
    EXPECT_FALSE(display->goShowing()) << "no GO before the green";
    display->showLights(3);
    EXPECT_TRUE(display->goShowing());
    run(0.9);
    EXPECT_TRUE(display->goShowing()) << "still up just short of a second";
    display->hideLamps();  // the rig may go while the word is up: the word keeps its moment
    EXPECT_FALSE(world.find("startLights")) << "the lamps go";
    // 36 + 8 frames put the clock 1.1 s after the third light. The word runs out on time although
    // the lamps were hidden in between.
    run(0.2);
    EXPECT_FALSE(display->goShowing()) << "gone after a second";
    display->showLights(3);  // the other rider's countdown lights the third again
    EXPECT_FALSE(display->goShowing()) << "GO comes once a race";
}

struct CardCase {
    TimeSlipCardMarks marks;
    TimeSlipCardLines lines;
    const char* why;
};

TEST(TimeSlipCardLinesTest, ReadsLikeAStripsSlipWithDashesForMarksNotReached) {
    // Empty braces stand for a mark that was not reached, which is different from a very small
    // one: 0.0004 prints as 0.000, not as a dash. Rounding can carry into the whole part, as when
    // 99.95 becomes 100.0.
    const CardCase cases[] = {
        {{0.412, 2.105, 5.872, 9.634, 142.3, 9.901},
         {"R/T 0.412 s", "60' 2.105 s", "330' 5.872 s", "201 m 9.634 s", "@ 142.3 km/h", "rival 201 m 9.901 s"},
         "a whole run beside a rival's"},
        {{0.388, 2.2, {}, {}, {}, 8.9},
         {"R/T 0.388 s", "60' 2.200 s", "330' -", "201 m -", "@ -", "rival 201 m 8.900 s"},
         "a crash before 330 ft; three decimals always"},
        {{-0.12, {}, {}, {}, {}, {}},
         {"R/T -0.120 s", "60' -", "330' -", "201 m -", "@ -", "rival 201 m -"},
         "a false start: the reaction is negative"},
        {{}, {"R/T -", "60' -", "330' -", "201 m -", "@ -", "rival 201 m -"}, "nothing measured"},
        {{0.0004, 1.9996, 5.0, 10.0, 99.95, {}},
         {"R/T 0.000 s", "60' 2.000 s", "330' 5.000 s", "201 m 10.000 s", "@ 100.0 km/h", "rival 201 m -"},
         "rounded to the printed digits, not cut"},
    };
    for (const CardCase& c : cases) {
        // The lines are compared one by one, so a failure tells which of them is wrong.
        const TimeSlipCardLines lines = timeSlipCardLines(c.marks);
        EXPECT_EQ(lines.reaction, c.lines.reaction) << c.why;
        EXPECT_EQ(lines.ft60, c.lines.ft60) << c.why;
        EXPECT_EQ(lines.ft330, c.lines.ft330) << c.why;
        EXPECT_EQ(lines.m201, c.lines.m201) << c.why;
        EXPECT_EQ(lines.speed, c.lines.speed) << c.why;
        EXPECT_EQ(lines.rival, c.lines.rival) << c.why;
    }
}

TEST(TimeSlipCardTest, ShowsItsLinesOnItsNamedTexts) {
    engine::World world;
    engine::GameObject& alert = world.createObject("alert");
    TimeSlipCard& card = buildTimeSlipCard(world, alert, 0.0f);
    const char* names[] = {"timeSlipReaction", "timeSlip60ft", "timeSlip330ft",
                           "timeSlip201m",     "timeSlipSpeed", "timeSlipRival"};
    const auto text = [&](const char* name) { return partOf<engine::Text>(*world.find(name)).text; };
    // A fresh card holds a bare dash without a label; the labels arrive with the first show().
    for (const char* name : names) EXPECT_EQ(text(name), "-") << name << " before the card is shown";
    card.show({0.412, 2.105, 5.872, 9.634, 142.3, 9.901});
    EXPECT_EQ(text("timeSlipReaction"), "R/T 0.412 s");
    EXPECT_EQ(text("timeSlip60ft"), "60' 2.105 s");
    EXPECT_EQ(text("timeSlip330ft"), "330' 5.872 s");
    EXPECT_EQ(text("timeSlip201m"), "201 m 9.634 s");
    EXPECT_EQ(text("timeSlipSpeed"), "@ 142.3 km/h");
    EXPECT_EQ(text("timeSlipRival"), "rival 201 m 9.901 s");
    // An empty set after a full one must overwrite every line, or the card would keep figures from
    // the earlier run.
    card.show({});
    // None of the lines shown before contained a dash, so finding one proves the text was
    // replaced. A search is used because the label stays in front, as in "R/T -".
    for (const char* name : names) EXPECT_NE(text(name).find('-'), std::string::npos) << name << " shown again, empty";
}

}  // namespace
}  // namespace game
