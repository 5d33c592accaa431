// The motor catalogue, the clamped selection and the garage price table.
#include <gtest/gtest.h>

#include "game/garage/garage_prices.h"
#include "game/garage/motor_catalogue.h"

namespace game {
namespace {

// Each row builds a record by index and compares the name, both bars and the player template.
// Indexes 4 and -1 sit just outside the table on either side and must give the "Custom" values
// instead of reading past its ends.
TEST(MotorCatalogue, RowsGiveNameBarsAndTemplatesOutsideRowsGiveCustom) {
    struct Case {
        int index;
        const char* name;
        float engineFill;
        float aeroFill;
        const char* playerTemplate;  // nullptr: none is built
        const char* why;
    };
    // The expected bars are fractions of a full bar. Engine values are written as power over 300,
    // so 170 gives about 0.567 and 70 about 0.233.
    const Case cases[] = {
        {0, "Beat Original", 170.0f / 300.0f, 0.2f, "MotorBeat_backup", "the one every player owns"},
        {1, "CB 100", 70.0f / 300.0f, 0.2f, "cb_100_player", "the weakest engine bar"},
        {2, "Metic Modif", 0.6f, 0.4f, "metic_modif_player", ""},
        {3, "Ninja R Modif", 0.6f, 0.4f, "Ninja_Modif_player", "the last row"},
        {4, "Custom", 170.0f / 300.0f, 0.4f, nullptr, "one past the table"},
        {-1, "Custom", 170.0f / 300.0f, 0.4f, nullptr, "below the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const MotorShowRoom record(c.index);
        // The record keeps the index it was given even when that is outside the table: -1 stays
        // -1, and only the name, bars and templates fall back.
        EXPECT_EQ(record.Index, c.index);
        EXPECT_EQ(record.Name, c.name);
        EXPECT_FLOAT_EQ(record.GetEngineStats(), c.engineFill);
        EXPECT_FLOAT_EQ(record.GetAeroStats(), c.aeroFill);
        const MotorTemplates* templates = motorCatalogueEntry(c.index).templates;
        if (c.playerTemplate == nullptr) {
            EXPECT_EQ(templates, nullptr);
        } else {
            // Must be fatal, because the next line dereferences the pointer.
            ASSERT_NE(templates, nullptr);
            EXPECT_STREQ(templates->player, c.playerTemplate);
        }
    }
    // This constructor takes its values directly, which shows the scales on their own: 150 / 300 =
    // 0.5 for the engine and 5 / 5 = 1.0 for aero. On the same scale the rows' 0.2 and 0.4 stand
    // for 1 and 2.
    const MotorShowRoom given(7, "Prototype", 150.0f, 5.0f);
    EXPECT_FLOAT_EQ(given.GetEngineStats(), 0.5f);
    EXPECT_FLOAT_EQ(given.GetAeroStats(), 1.0f);
}

// Out of range means 0, not the nearest valid index: 4 reads as 0 and not as 3.
TEST(MotorCatalogue, StoredSelectionOutsideTheCatalogueReadsAsZero) {
    EXPECT_EQ(clampedMotorIndex(-1), 0);
    EXPECT_EQ(clampedMotorIndex(4), 0);
    EXPECT_EQ(clampedMotorIndex(7), 0);
    EXPECT_EQ(clampedMotorIndex(3), 3);
    EXPECT_EQ(clampedMotorIndex(1), 1);
}

// Tests each purchase at the highest refused balance and one coin above it. Price and threshold
// are separate values: a body skin costs 3000 but is refused at 3500 and sold at 3501, which
// leaves 501.
TEST(GaragePrices, ABalanceMustBeStrictlyAboveTheThreshold) {
    struct Case {
        GaragePurchase purchase;
        int price;
        int lastRefused;  // the highest balance that cannot buy it
        const char* why;
    };
    const Case cases[] = {
        {GaragePurchase::BuyMotor, 20000, 20000, "exactly the price is not enough"},
        {GaragePurchase::RentMotor, 1000, 1000, "exactly the price is not enough"},
        {GaragePurchase::StatLevel, 1, 1, "a single coin cannot buy a level"},
        {GaragePurchase::BoreUp, 12000, 12000, ""},
        {GaragePurchase::BodySkin, 3000, 3500, "skins keep 500 coins in hand"},
        {GaragePurchase::RimColour, 3000, 3500, "rims keep 500 coins in hand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const GaragePrice& row = garagePrice(c.purchase);
        EXPECT_EQ(row.purchase, c.purchase) << "the table is in enum order";
        EXPECT_EQ(row.price, c.price);
        EXPECT_FALSE(row.affordable(c.lastRefused));
        EXPECT_TRUE(row.affordable(c.lastRefused + 1));
    }
}

// Covers the edges of the grouping: 999 gets no dot, 1000 gets the first, 1234567 gets two, and a
// minus sign stays in front without counting as a digit.
TEST(GaragePrices, CoinsAreGroupedWithDots) {
    EXPECT_EQ(coinsText(20000), "20.000");
    EXPECT_EQ(coinsText(1000), "1.000");
    EXPECT_EQ(coinsText(999), "999");
    EXPECT_EQ(coinsText(1234567), "1.234.567");
    EXPECT_EQ(coinsText(-3500), "-3.500");
}

}  // namespace
}  // namespace game
