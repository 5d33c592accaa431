// The tyre's friction curve. See wheel_collider.h for its shape.
#include <cmath>

#include "engine/physics/wheel_collider.h"

namespace engine {

float FrictionCurve::evaluate(float slip) const {
    const float s = std::abs(slip);
    float value;
    if (s <= extremumSlip && extremumSlip > 0.0f) {
        // Rises from 0 with slope 2·value/slip and arrives flat at the extremum.
        const float t = s / extremumSlip;
        value = extremumValue * t * (2.0f - t);
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        // Smoothstep from the extremum to the asymptote: flat at both joints.
        const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    } else {
        value = s <= extremumSlip ? extremumValue : asymptoteValue;
    }
    value *= stiffness;
    return slip < 0.0f ? -value : value;
}

float FrictionCurve::slope(float slip) const {
    const float s = std::abs(slip);
    float value = 0.0f;
    if (s <= extremumSlip && extremumSlip > 0.0f) {
        const float t = s / extremumSlip;
        value = extremumValue * (2.0f - 2.0f * t) / extremumSlip;
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        const float width = asymptoteSlip - extremumSlip;
        const float u = (s - extremumSlip) / width;
        value = (asymptoteValue - extremumValue) * 6.0f * u * (1.0f - u) / width;
    }
    return value * stiffness;
}

}  // namespace engine
