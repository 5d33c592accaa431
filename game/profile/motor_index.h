// The catalogue motorcycles' index: 0..kMotorCount-1 in every table that lists them (tuning,
// templates, the showroom), in "selectedMotor", the buy request's "indexmotor" and the rental's
// "sewa". A stored index outside the catalogue (a hand-edited or damaged profile) reads as
// motorcycle 0, which every player owns.
#pragma once

namespace game {

inline constexpr int kMotorCount = 4;

constexpr int clampedMotorIndex(int stored) { return stored >= 0 && stored < kMotorCount ? stored : 0; }

// The profile's "selectedMotor", clamped (0 when absent).
int storedSelectedMotor();

}  // namespace game
