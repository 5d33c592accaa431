// The small numeric steps the drive loop is written in.
#pragma once

#include <algorithm>
#include <cmath>

namespace game::drive {

// Moves `value` toward `target` by at most `step`.
inline float moveToward(float value, float target, float step) {
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}
// One step of an exponential ease: value + (target − value) × k.
inline float ease(float value, float target, float k) { return value + (target - value) * k; }
inline float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Interpolates angles in degrees the short way round.
inline float angleLerp(float a, float b, float t) {
    float d = (b - a) - 360.0f * std::floor((b - a) / 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + d * clamp01(t);
}

}  // namespace game::drive
