// Stat upgrades from the engine-upgrade panels: one coin a level through the confirmation
// dialog, the type checked before the charge, the cap, each panel keeping its own motorcycle,
// and the shake that a burst of upgrades starts once.
#include <gtest/gtest.h>

#include "game/garage/type_stat.h"
#include "game/race/motor_tuning.h"
#include "tests/game/garage/tuning_world.h"

namespace game::test {
namespace {

// Gives each test 100 coins at one coin a level, so the balance doubles as a count of the levels
// sold: 99 after one, 98 after two. Purchases go through the confirmation dialog unless a test
// calls the panel itself.
class StatUpgradeTest : public TuningWorld {
protected:
    void SetUp() override {
        TuningWorld::SetUp();
        setCoins(100);
    }
    // Opens the engine purchase for `motor` and confirms it.
    void buyEngine(const std::string& motor) {
        purchasing->UpgradeEngine(motor);
        click("ConfirmYes");
    }
};

TEST_F(StatUpgradeTest, FirstEngineUpgradeStoresOneAndShowsPlusOneTheNextTwo) {
    addPanel("beat");
    // One frame is run so that the new panel has filled in its labels before they are read.
    world.runFrame(kFrame);
    EXPECT_EQ(text("engineStatText_beat"), "+0") << "no key reads as level 0";
    buyEngine("beat");
    EXPECT_EQ(store->readInt("engineStat_beat"), 1);
    EXPECT_EQ(text("engineStatText_beat"), "+1");
    EXPECT_EQ(coins(), 99);
    EXPECT_FALSE(shown("ConfirmSwitch"));
    buyEngine("beat");
    EXPECT_EQ(store->readInt("engineStat_beat"), 2);
    EXPECT_EQ(text("engineStatText_beat"), "+2");
    EXPECT_EQ(text("banStatText_beat"), "+0") << "the other stats stay where they were";
    EXPECT_EQ(coins(), 98);
    EXPECT_TRUE(logged("BeliItem engineStat motor beat"));
    EXPECT_TRUE(logged("finalBuy engineStat motor beat"));
}

// Two panels exist at once and the shared instance points to the newer one. A purchase for "beat"
// must still reach the "beat" panel, so the panel is found by its type and not through the
// instance.
TEST_F(StatUpgradeTest, EachPanelKeepsItsOwnMotorcycle) {
    StatsEngine& beat = addPanel("beat");
    StatsEngine& ninja = addPanel("ninja");  // the newest is the shared store
    world.runFrame(kFrame);
    EXPECT_EQ(StatsEngine::instance.get(), &ninja);
    ASSERT_TRUE(shown("UIEngineUpgrade_beat")) << "a newer panel does not destroy the older one";

    // Gives the other type a level of its own, written directly to the store. It must not leak:
    // the engine label for "ninja" stays at +0 and its engine key reads 0.
    store->writeInt("shockStat_ninja", 2);
    buyEngine("beat");
    world.runFrame(kFrame);
    EXPECT_EQ(text("engineStatText_beat"), "+1") << "the upgrade shows on the panel of its motorcycle";
    EXPECT_EQ(text("engineStatText_ninja"), "+0") << "levels of one type do not show on another's panel";
    EXPECT_EQ(beat.typeMotor, "beat");
    EXPECT_EQ(ninja.typeMotor, "ninja");
    EXPECT_EQ(store->readInt("engineStat_ninja"), 0);
}

TEST_F(StatUpgradeTest, TwoQuickUpgradesRaiseTwiceButShakeOnce) {
    StatsEngine& panel = addPanel("beat");
    world.runFrame(kFrame);
    engine::Transform& engineRow = panel.ObjectStatEngine->transform();
    engine::Transform& banRow = panel.ObjectStatBan->transform();
    // Copies of the starting positions, taken before any upgrade, since the first raise starts the
    // shake.
    const glm::vec3 engineHome = engineRow.position(), banHome = banRow.position();
    buyEngine("beat");
    buyEngine("beat");
    // A raise of a different stat while the first shake is running. The level is still stored and
    // only the shake is skipped.
    purchasing->UpgradeBan("beat");
    click("ConfirmYes");
    EXPECT_EQ(store->readInt("engineStat_beat"), 2);
    EXPECT_EQ(store->readInt("banStat_beat"), 1);
    bool engineMoved = false, banMoved = false;
    for (int frame = 0; frame < 40; ++frame) {
        world.runFrame(kFrame);
        // Movement is collected over all the frames, because a shaking row may happen to be back
        // at its starting point in any single one.
        engineMoved = engineMoved || engineRow.position() != engineHome;
        banMoved = banMoved || banRow.position() != banHome;
    }
    EXPECT_TRUE(engineMoved) << "the first raise shakes its row";
    EXPECT_FALSE(banMoved) << "a raise while the shaker is busy starts no second shake";
    EXPECT_TRUE(panel.SO->isShaking());
}

// Brackets the end of the shake: still running at 5.8 seconds and over at 6.2. Position and
// rotation are compared exactly, so the row must be put back to its saved values and not merely
// close to them.
TEST_F(StatUpgradeTest, AShakeEndsAfterAboutSixSecondsExactlyWhereItStarted) {
    StatsEngine& panel = addPanel("beat");
    world.runFrame(kFrame);
    engine::Transform& row = panel.ObjectStatEngine->transform();
    // Three different non-zero coordinates, set before the shake starts. A row returned to the
    // origin, or with its axes mixed up, would fail the check at the end.
    row.setPosition({3.0f, 2.0f, 1.0f});
    const glm::quat turned = row.rotation();
    // Calls the panel directly, without the dialog, so no purchase is involved in the timing.
    panel.UpgradeEngine("beat");
    runSeconds(5.8);
    EXPECT_TRUE(panel.SO->isShaking()) << "3 s full, then 3 s fading";
    EXPECT_EQ(row.position().z, 1.0f) << "the flat shake keeps the depth";
    runSeconds(0.4);
    EXPECT_FALSE(panel.SO->isShaking());
    EXPECT_EQ(row.position(), glm::vec3(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(row.rotation(), turned);
    EXPECT_TRUE(logged("Decreasing shake"));
    EXPECT_TRUE(logged("Done!"));
    // Both times are 3.0, the edge of the rule: the decrease point must be strictly below the
    // duration, and equal values are refused with a log line.
    panel.SO->shakeObject(panel.ObjectStatEngine, 3.0f, 3.0f, true);
    EXPECT_FALSE(panel.SO->isShaking()) << "a decrease point not below the duration shakes nothing";
    EXPECT_TRUE(logged("decreasePoint must be less than totalShakeDuration...Exiting"));
}

// The type is checked before the dialog opens, so an unknown one leads to an alert and nothing
// becomes pending.
TEST_F(StatUpgradeTest, AnUnknownTypeAlertsAndChargesNothing) {
    addPanel("beat");
    world.runFrame(kFrame);
    purchasing->BeliItem("turboStat", "beat");
    EXPECT_EQ(component<MessageAlertHandler>("pesan").message(), "Tipe Stat tidak ada turboStat");
    EXPECT_TRUE(shown("AlertWithoutAds"));
    EXPECT_FALSE(shown("ConfirmSwitch")) << "nothing is offered";
    EXPECT_FALSE(purchasing->pending());
    // Clicks confirm although no purchase was offered. The balance must stay at 100 and no key may
    // be created for the unknown type.
    click("ConfirmYes");
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(store->has("turboStat_beat"));
}

// Each stat is set one below its cap, sold once and then tried again. Engine and tyre use one cap
// and the two weight stats another, so the limit is taken from the tuning and not written here as
// a number.
TEST_F(StatUpgradeTest, AtTheCapThePurchaseIsRefusedAndNothingCharged) {
    addPanel("beat");
    const MotorTuning& beat = motorTuning("beat");
    struct Case {
        std::string_view type;
        int cap;
        const char* label;
    };
    const Case cases[] = {
        {TypeStat::engine, beat.maxStatLevel, "engineStatText_beat"},
        {TypeStat::ban, beat.maxStatLevel, "banStatText_beat"},
        {TypeStat::shock, beat.maxWeightStatLevel, "shockStatText_beat"},
        {TypeStat::frame, beat.maxWeightStatLevel, "frameStatText_beat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type));
        store->writeInt(keys::statKey(c.type, "beat"), c.cap - 1);
        purchasing->BeliItem(std::string(c.type), "beat");
        click("ConfirmYes");
        EXPECT_EQ(store->readInt(keys::statKey(c.type, "beat")), c.cap) << "the last level below the cap is sold";
        EXPECT_EQ(text(c.label), "+" + std::to_string(c.cap) + " MAX");
        // Read after the successful sale, because each row spends one coin and the starting
        // balance no longer applies.
        const int before = coins();
        purchasing->BeliItem(std::string(c.type), "beat");
        EXPECT_FALSE(shown("ConfirmSwitch")) << "no purchase is offered at the cap";
        click("ConfirmYes");
        EXPECT_EQ(coins(), before);
        EXPECT_EQ(store->readInt(keys::statKey(c.type, "beat")), c.cap);
    }
}

// Covers the gap between opening and confirming. The level is below the cap when the dialog opens
// and at the cap when it is confirmed, so the check made on opening is not enough and has to be
// repeated before the charge.
TEST_F(StatUpgradeTest, ALevelThatReachedTheCapWhileTheDialogWasOpenIsNotCharged) {
    addPanel("beat");
    store->writeInt("engineStat_beat", motorTuning("beat").maxStatLevel - 1);
    purchasing->UpgradeEngine("beat");
    ASSERT_TRUE(shown("ConfirmSwitch"));
    store->writeInt("engineStat_beat", motorTuning("beat").maxStatLevel);  // raised meanwhile
    click("ConfirmYes");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(store->readInt("engineStat_beat"), motorTuning("beat").maxStatLevel);
}

// After a cancel the dialog is closed and nothing is pending, so a later click on confirm must
// neither charge nor raise the level.
TEST_F(StatUpgradeTest, CancelClearsThePendingPurchase) {
    addPanel("beat");
    purchasing->UpgradeFrame("beat");
    EXPECT_TRUE(purchasing->pending());
    EXPECT_EQ(text("ConfirmText"), "Beli Frame +1?  1 koin");
    click("ConfirmNo");
    EXPECT_FALSE(purchasing->pending());
    EXPECT_FALSE(shown("ConfirmSwitch"));
    EXPECT_TRUE(logged("called RejectFunction"));
    click("ConfirmYes");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(store->readInt("frameStat_beat"), 0);
}

// Every model keeps well over a third of its mass with both weight stats at their cap, and the
// engine and tyre caps sit above the weight caps' (they take no weight off).
TEST(StatCaps, EveryModelKeepsItsMassAtTheCap) {
    for (int index = 0; index < kMotorCount; ++index) {
        const MotorTuning& t = motorTuning(index);
        SCOPED_TRACE(t.motorType);
        // The worst case for weight: both weight stats at their cap together, each taking off its
        // own mass per level. With made-up numbers, a mass of 100, a cap of 5 and 4 + 6 per level
        // would leave 50, above the required 35.
        const float lightest = t.mass - static_cast<float>(t.maxWeightStatLevel) * (t.massPerShockLevel + t.massPerFrameLevel);
        EXPECT_GE(lightest, 0.35f * t.mass);
        EXPECT_GE(t.maxWeightStatLevel, 2) << "a second level is on sale";
        EXPECT_GE(t.maxStatLevel, t.maxWeightStatLevel);
    }
}

}  // namespace
}  // namespace game::test
