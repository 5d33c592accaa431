// What every garage purchase costs and the balance it needs: a purchase is allowed only when
// the balance is strictly above its threshold, which is the price except for skins and rims
// (they keep 500 coins in hand). One table, read by every garage controller.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

enum class GaragePurchase { BuyMotor, RentMotor, StatLevel, BoreUp, BodySkin, RimColour };

struct GaragePrice {
    GaragePurchase purchase;
    std::string_view what;  // for logs and the confirmation line
    int price;              // coins debited through the wallet
    int allowedAbove;       // the balance must be strictly above this

    constexpr bool affordable(int balance) const { return balance > allowedAbove; }
};

inline constexpr std::array<GaragePrice, 6> kGaragePrices{{
    {GaragePurchase::BuyMotor, "motor", 20000, 20000},
    {GaragePurchase::RentMotor, "sewa motor", 1000, 1000},
    {GaragePurchase::StatLevel, "stat", 1, 1},
    {GaragePurchase::BoreUp, "bore up", 12000, 12000},
    {GaragePurchase::BodySkin, "body", 3000, 3500},
    {GaragePurchase::RimColour, "velg", 3000, 3500},
}};

constexpr const GaragePrice& garagePrice(GaragePurchase purchase) {
    return kGaragePrices[static_cast<std::size_t>(purchase)];
}

// Races one rental lasts ("sewa_remain" when it starts).
inline constexpr int kRentalRaces = 5;

// Coins as the garage shows them, thousands grouped with dots: 20000 -> "20.000".
std::string coinsText(int coins);

}  // namespace game
