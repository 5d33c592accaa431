// The motorcycle a struck "playermotor" collider belongs to: its controller sits on the
// collider's object or at most two levels above it (a part of a part of the motorcycle).
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class BikeControl;

inline constexpr int kMotorcycleLevelsAbovePart = 2;

// The controller, or nullptr when none is that close.
BikeControl* struckMotorcycle(engine::GameObject& part);

}  // namespace game
