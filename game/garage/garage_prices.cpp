// Garage prices. See garage_prices.h.
#include "game/garage/garage_prices.h"

#include <cstdlib>

namespace game {

// Groups digits by placing a dot wherever a multiple of three digits remains: -1234567 gives
// "-1.234.567".
std::string coinsText(int coins) {
    // Widened before abs, which would overflow on the smallest int.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(coins)));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return coins < 0 ? "-" + grouped : grouped;
}

}  // namespace game
