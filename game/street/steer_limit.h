// The range of a motorcycle's steering target (`BikeControl::steerAmount`): -1 is full left,
// 1 full right. The street's steering aids hold what they write inside it, so a harder turn
// than full lock never reaches the controller.
#pragma once

#include <algorithm>

namespace game {

inline constexpr float kSteerAmountLimit = 1.0f;

inline float clampSteerAmount(float amount) { return std::clamp(amount, -kSteerAmountLimit, kSteerAmountLimit); }

}  // namespace game
