// The tachometer's printed scale and the one mapping from engine speed to the needle's angle.
// The race camera turns the needle with needleAngle() and the scale is drawn with it, so the
// needle points into the green band exactly when an up-shift would be rated GOOD and into the
// red one when it would be BAD.
//
// The angle is in degrees, clockwise on screen from pointing right: 0 rpm reads -175 (left),
// idle (700) -140, 1750 straight up, 3500 right (0) and the needle stops pointing down (90)
// from 5300 rpm on.
#pragma once

#include <algorithm>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

namespace tachometer {
// The up-shift ratings of the manual gearbox: GOOD inside [from, to], BAD from badFrom up,
// silent in between.
inline constexpr float kGoodShiftFromRpm = 4000.0f;
inline constexpr float kGoodShiftToRpm = 4700.0f;
inline constexpr float kBadShiftFromRpm = 4800.0f;
inline constexpr float kNeedleStopRpm = 5300.0f;  // needleAngle() is 90 from here on
inline constexpr float kScaleTopRpm = 5000.0f;    // the last number printed
inline constexpr float kTickEveryRpm = 500.0f;
}  // namespace tachometer

constexpr float needleAngle(float rpm) { return std::clamp(rpm / 20.0f - 175.0f, -180.0f, 90.0f); }

// Builds the scale under `dial` (a square widget whose centre is the needle's pivot): the green
// and red bands, a tick every 500 rpm and the thousands 0..5, `radius` reference units out.
// Build it before the needle, so the needle is drawn over it.
engine::GameObject& addTachometerScale(engine::World& world, engine::GameObject& dial, float radius);

}  // namespace game
