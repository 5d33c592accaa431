// The showroom scene (build number kShowroomSceneNumber): the night garage with the catalogue's
// display motorcycles and engines on its turntable (showroom_look.h, showroom_models.h), and
// the showroom's panels on the right, wired to the garage's components (game/garage): the
// showroom itself, buying and renting, the stat upgrades, the bore-up, the skins and rims, and
// the one confirmation dialog all of them use. UI names: docs/ui-names.md.
#pragma once

namespace engine {
class World;
}

namespace game {

void buildShowroomScene(engine::World& world);

}  // namespace game
