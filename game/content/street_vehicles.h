// The street road's vehicles: traffic cars, the obstacles that drive at the riders (a van and a
// lorry) and the police car that stands at a disturbance site. Each is a box body (a rigid body
// turning only about the vertical, with a frictionless box collider, so the velocity its driver
// sets every frame is the one it moves at) and its look of a few coloured boxes with lit lamps.
// The root stands on the road; the body's size is the collider's.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::street {

enum class VehicleKind { car, van, lorry, police };

// The collider's size: width, height, length (metres).
glm::vec3 vehicleSize(VehicleKind kind);

// A vehicle body at the origin facing +z, with its look, and no driver yet. `paint` picks
// one of the body colours (traffic cars differ; the rest ignore it).
engine::GameObject& buildVehicle(engine::World& world, const std::string& name, VehicleKind kind, int paint = 0);

}  // namespace game::street
