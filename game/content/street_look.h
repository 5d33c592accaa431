// The street road's look: asphalt with lane marks, kerbs, pavements and railings, the city's
// buildings with lit windows on both sides, street lights with their glow, the night sky.
// Meshes are built once, cut into stretches along the road so that view culling still works.
#pragma once

namespace engine {
class World;
}

namespace game {

void addStreetLook(engine::World& world);

}  // namespace game
