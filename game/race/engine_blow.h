// The engine-blow roll of the bore-up: at the start of a race a roll r drawn from 0 to 99 blows
// the engine when the bore-up level reaches a step and r is at most that step's highest roll.
// One table: the race rolls with it and the garage shows the chance it gives.
#pragma once

#include <array>

namespace game {

struct EngineBlowStep {
    int level;    // from this bore-up level on
    int maxRoll;  // rolls 0..maxRoll blow the engine
};

inline constexpr int kEngineBlowRollMin = 0;
inline constexpr int kEngineBlowRollMax = 99;
inline constexpr std::array<EngineBlowStep, 3> kEngineBlowSteps{{{50, 20}, {40, 5}, {30, 3}}};

// Whether roll `r` blows an engine bored up to `level`.
constexpr bool rollsEngineBlow(int level, int r) {
    for (const EngineBlowStep& step : kEngineBlowSteps) {
        if (level >= step.level && r <= step.maxRoll) return true;
    }
    return false;
}

// The chance in percent (rolls that blow out of the 100) for `level`.
constexpr int engineBlowChancePercent(int level) {
    int blowing = 0;
    for (int r = kEngineBlowRollMin; r <= kEngineBlowRollMax; ++r) {
        if (rollsEngineBlow(level, r)) ++blowing;
    }
    return blowing * 100 / (kEngineBlowRollMax - kEngineBlowRollMin + 1);
}

}  // namespace game
