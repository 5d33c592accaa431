// Scene registration and the persistent objects. See scenes.h.
#include "game/content/scenes.h"

#include "engine/core/world.h"
#include "game/content/bike_templates.h"
#include "game/content/brawl_scene.h"
#include "game/content/race_arenas.h"
#include "game/content/showroom_scene.h"
#include "game/content/street_scene.h"
#include "game/content/title_scene.h"
#include "game/content/weapons.h"
#include "game/effects/screen_tools.h"
#include "game/match/player_manager.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "game/profile/utcp.h"

namespace game {

// Tells the world how to build each scene and template, and creates the few objects that do not
// belong to a single scene. The scene builders are handed over as functions, not called, so
// registering a scene creates none of its objects. A scene is known by its number, so the
// constants here must stay distinct and agree with the numbers used to load them.
void registerScenes(engine::World& world) {
    world.registerScene(kTitleScene, "title", buildTitleScene);
    world.registerScene(kDragArenaScene, "drag arena", buildDragArena);
    world.registerScene(kShowroomSceneNumber, "showroom", buildShowroomScene);
    world.registerScene(kStreetSceneNumber, "street road", buildStreetRoad);
    world.registerScene(kOfficialArenaScene, "official drag arena", buildOfficialArena);
    world.registerScene(kPracticeScene, "practice strip", buildPracticeStrip);
    world.registerScene(kBrawlSceneNumber, "brawl yard", buildBrawlYard);
    registerBikeTemplates(world);
    registerBulletTemplate(world);
    // The lambda captures nothing and builds in the world it is given, so it stays valid after
    // this function returns.
    world.registerTemplate(kPlayerManagerTemplate, [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& manager = w.createObject("PlayerManager");
        manager.addComponent<PlayerManager>();
        return manager;
    });
}

void createPersistentObjects(engine::World& world) {
    // Held until the function returns, so everything created below falls inside the scope.
    engine::World::BuildScope scope(world);
    world.createObject("Launcher").addComponent<Launcher>();
    world.createObject("UTCP").addComponent<UTCP>();
    createScreenTools(world);  // F12 screenshots and the F3 frame rate, in every scene
}

}  // namespace game
