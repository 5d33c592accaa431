// How two touching colliders' materials combine: friction by product (Bullet's rule), rolling
// friction by Bullet's cross rule, bounce by the larger of the two. Applied per collider pair
// (also per child of a compound body) when Bullet adds a contact point, through its
// contact-added hook; the same hook smooths contacts on the internal edges of triangle meshes.
#pragma once

namespace engine::physics {

// Installs the hook (process-wide in Bullet; it reads only the objects' own records).
void installMaterialCombiner();

}  // namespace engine::physics
