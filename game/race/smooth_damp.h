// Critically damped following, as the race camera turns after its motorcycle: a value moves
// toward a target like a spring with the damping that just avoids oscillation, so it starts
// softly, never overshoots a target it approaches from rest, and closes most of the gap within
// `smoothTime` (about 60 % after smoothTime, 99 % after 3.3 × smoothTime).
#pragma once

#include <cmath>

namespace game {

// The signed difference target − current wrapped into −180 … 180 degrees.
inline float deltaAngle(float current, float target) {
    float difference = std::fmod(target - current, 360.0f);
    if (difference > 180.0f) difference -= 360.0f;
    if (difference < -180.0f) difference += 360.0f;
    return difference;
}

// One step of `seconds`: returns the new value and updates `velocity` (units a second), the
// state the caller keeps between steps. Uses the exact solution of the critically damped
// spring (angular frequency 2 / smoothTime), so any step length is stable.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float seconds) {
    if (seconds <= 0.0f) return current;
    if (smoothTime <= 0.0f) {
        velocity = 0.0f;
        return target;
    }
    const float omega = 2.0f / smoothTime;
    const float offset = current - target;
    const float drift = velocity + omega * offset;  // the spring's "velocity of the offset" term
    const float decay = std::exp(-omega * seconds);
    velocity = (velocity - omega * drift * seconds) * decay;
    return target + (offset + drift * seconds) * decay;
}

// smoothDamp for angles in degrees: it turns the shorter way round.
inline float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float seconds) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, seconds);
}

}  // namespace game
