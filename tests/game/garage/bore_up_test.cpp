// The bore-up: its labels (the value and the engine-blow chance the race really rolls), the
// purchase's seeded draw that replaces whatever was stored, and the garage's thresholds.
#include <gtest/gtest.h>

#include "game/garage/mesin_modif_ui.h"
#include "game/race/engine_blow.h"
#include "tests/game/garage/tuning_world.h"

namespace game::test {
namespace {

// Adds the engine-tuning panel to the tuning world. The tests write a stored bore-up, build the
// labels, run a frame so that they fill in, and compare the texts with the stored value and the
// race's own roll function. Purchases go through the shop's confirmation.
class BoreUpTest : public TuningWorld {
protected:
    // The engine-tuning panel's labels, wired to the purchase.
    mesinmodifUI& addLabels() {
        engine::World::BuildScope scope(world);
        engine::GameObject& panel = world.createObject("MesinModif");
        auto& labels = panel.addComponent<mesinmodifUI>();
        labels.powerUpText = world.createObject("powerUpText", &panel).addComponent<engine::Text>();
        labels.blowEngineText = world.createObject("blowEngineText", &panel).addComponent<engine::Text>();
        // The placeholder differs from the chances the tests expect, so a label that is not
        // written cannot pass, even where the expected text is "0 %".
        labels.blowEngineText->text = "laid out";
        // Gives the shop a handle to this panel, so build the labels before a purchase whose
        // effect on them is checked.
        boreShop->mesinmodifui = engine::Handle<mesinmodifUI>(labels);
        return labels;
    }
};

TEST_F(BoreUpTest, TheLabelsShowTheStoredValueAndTheChanceTheRaceRolls) {
    struct Case {
        int stored;  // -1: no "boreup" key
        const char* value;
        const char* chance;
        const char* why;
    };
    const Case cases[] = {
        {-1, "0", "0 %", "no bore-up: nothing can blow"},
        {10, "10", "0 %", "below the first step the race never blows the engine"},
        {20, "20", "0 %", "20 adds grip but no risk"},
        {29, "29", "0 %", "the first risky step starts at 30"},
        {30, "30", "4 %", "rolls 0..3 of 0..99 blow"},
        {40, "40", "6 %", "rolls 0..5"},
        {49, "49", "6 %", "still the 40 step"},
        {50, "50", "21 %", "rolls 0..20"},
        {80, "80", "21 %", "past the top step its chance holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A negative value stands for a missing key and is not written to the store. It still goes
        // to rollsEngineBlow below, which must blow on no roll for it.
        if (c.stored < 0) {
            store->remove(keys::kBoreup);
        } else {
            store->writeInt(keys::kBoreup, c.stored);
        }
        mesinmodifUI& labels = addLabels();
        world.runFrame(kFrame);
        EXPECT_EQ(labels.boreupvalue, c.value);
        EXPECT_EQ(labels.powerUpText->text, c.value);
        EXPECT_EQ(labels.blowEngineText->text, c.chance);
        // Tries each possible roll instead of sampling. The range holds 100 rolls, so the count is
        // the percentage: a stored 30 blows on 0, 1, 2 and 3, which gives "4 %".
        int blowing = 0;
        for (int r = kEngineBlowRollMin; r <= kEngineBlowRollMax; ++r) blowing += rollsEngineBlow(c.stored, r) ? 1 : 0;
        EXPECT_EQ(std::to_string(blowing) + " %", c.chance) << "the label is the race's own chance";
        // The world outlives the case, so the panel is removed before the next pass creates
        // objects with the same names.
        world.destroy(engine::ObjectHandle(labels.gameObject()));
    }
}

TEST_F(BoreUpTest, ABoreUpOverFiftyMayGiveTenAndTheLabelsFollowAtOnce) {
    store->writeInt(keys::kBoreup, 50);
    mesinmodifUI& labels = addLabels();
    setCoins(12001);
    world.runFrame(kFrame);
    ASSERT_EQ(labels.blowEngineText->text, "21 %");
    boreShop->BoreUP();
    EXPECT_EQ(text("ConfirmText"), "Beli Bore Up?  12.000 koin");
    // The value is drawn on confirmation, not when the dialog opens. Seeding right before the
    // click keeps earlier draws from shifting the sequence.
    world.random().reseed(2);  // its first draw of 0..4 is 0: the table's 10
    click("ConfirmYes");
    EXPECT_EQ(store->readInt(keys::kBoreup), 10) << "the new draw replaces a higher value";
    EXPECT_TRUE(logged("index 0"));
    EXPECT_TRUE(logged("BoreAmount 10"));
    world.runFrame(kFrame);
    EXPECT_EQ(labels.powerUpText->text, "10");
    EXPECT_EQ(labels.blowEngineText->text, "0 %") << "the chance follows the purchase";
    EXPECT_EQ(coins(), 1);
    EXPECT_FALSE(shown("ConfirmSwitch"));
}

TEST_F(BoreUpTest, TheSameSeedDrawsTheSameBoreUp) {
    int drawn[2] = {0, 0};
    for (int& value : drawn) {
        // Refilled on each pass, because one purchase leaves 20000 - 12000 = 8000, which is too
        // little for the second.
        setCoins(20000);
        world.random().reseed(7);
        boreShop->BoreUP();
        click("ConfirmYes");
        value = store->readInt(keys::kBoreup);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    // Equal results alone could also come from two purchases that stored nothing, so the value
    // must be one from the table.
    EXPECT_NE(std::find(mesinModif::kBoreupValues.begin(), mesinModif::kBoreupValues.end(), drawn[0]),
              mesinModif::kBoreupValues.end());
}

// The thresholds of the tuning purchases: strictly above, and the skins and rims keep 500 in hand.
TEST_F(BoreUpTest, ThresholdsExactlyAtAndOneAbove) {
    struct Case {
        int balance;
        std::function<void()> open;
        bool allowed;
        int left;
        const char* why;
    };
    const Case cases[] = {
        {1, [this] { purchasing->UpgradeEngine("beat"); }, false, 1, "a stat level needs more than its 1 coin"},
        {2, [this] { purchasing->UpgradeEngine("beat"); }, true, 1, "2 buys one level and leaves 1"},
        {12000, [this] { boreShop->BoreUP(); }, false, 12000, "a bore-up needs more than 12000"},
        {12001, [this] { boreShop->BoreUP(); }, true, 1, "12001 buys it and leaves 1"},
        {3500, [this] { bodyShop->changeTexttureBody("flame"); }, false, 3500, "a skin costs 3000 but needs over 3500"},
        {3501, [this] { bodyShop->changeTexttureBody("flame"); }, true, 501, "3501 buys a skin and leaves 501"},
        {3500, [this] { bodyShop->changeColorVelgn("red"); }, false, 3500, "rims: the same threshold"},
        {3501, [this] { bodyShop->changeColorVelgn("red"); }, true, 501, "3501 buys rims and leaves 501"},
    };
    addPanel("beat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the level bought by an earlier case, so the engine cases start from the same
        // stat.
        store->remove("engineStat_beat");
        setCoins(c.balance);
        c.open();
        EXPECT_EQ(shown("ConfirmSwitch"), c.allowed);
        EXPECT_EQ(shown("KurangDuit"), !c.allowed);
        // Opening the dialog costs nothing; the coins go on confirmation. A refused case has
        // nothing to confirm and must keep its balance.
        if (c.allowed) click("ConfirmYes");
        EXPECT_EQ(coins(), c.left);
        // The notice left by a refused case would otherwise still be up when the next, allowed
        // case expects it hidden.
        hide("KurangDuit");
        purchasing->ResetHandler();
    }
}

}  // namespace
}  // namespace game::test
