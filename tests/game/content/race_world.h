// A headless world that plays the game's real race scenes, made and ended inside a test (one
// that compares two runs makes two): a profile store in a temporary folder with a signed-in
// player " Budi" of 1500 coins, Bullet physics, every scene and the persistent objects, and the
// race mode the launcher holds while a scene loads. Its end puts the process-wide pieces (the
// installed store, the player, the room manager) back. RaceSceneFixture is the same world as a
// fixture, one per test.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/offline_profile.h"
#include "tests/support/file_test_support.h"

namespace game::test {

class RaceWorld {
public:
    explicit RaceWorld(const std::string& mode)
        : store_(std::make_unique<engine::ProfileStore>(folder_.path(), std::make_unique<engine::MemoryCredentialStore>())) {
        engine::installProfileStore(store_.get());
        stage_.emplace();
        world().addSystem(&stage_->physics);
        registerScenes(world());
        createPersistentObjects(world());
        store_->writeInt("score", 1500);
        Launcher::SetPlayer(PlayerInfo(kOfflineUserId, " Budi", 1500));
        Launcher::instance->RaceMode = mode;
    }
    ~RaceWorld() {
        RoomManager::Instance.reset();
        world().removeSystem(&stage_->physics);
        stage_.reset();
        engine::installProfileStore(nullptr);
        Launcher::player.reset();
    }
    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;

    engine::World& world() { return stage_->world; }
    engine::ProfileStore& store() { return *store_; }

private:
    struct Stage {
        engine::World world;
        engine::PhysicsWorld physics{world};
    };
    engine::test::TempFolder folder_;
    std::unique_ptr<engine::ProfileStore> store_;
    std::optional<Stage> stage_;
};

}  // namespace game::test
