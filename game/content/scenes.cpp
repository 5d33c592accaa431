// Scene registration and the persistent objects. See scenes.h.
#include "game/content/scenes.h"

#include "engine/core/world.h"
#include "game/profile/launcher.h"
#include "game/profile/utcp.h"

namespace game {

void registerScenes(engine::World& world) {
    world.registerScene(kTitleScene, "title", [](engine::World&) {});
}

void createPersistentObjects(engine::World& world) {
    engine::World::BuildScope scope(world);
    world.createObject("Launcher").addComponent<Launcher>();
    world.createObject("UTCP").addComponent<UTCP>();
}

}  // namespace game
