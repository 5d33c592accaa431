// A headless world that plays the game's real race scenes: a profile with a signed-up player
// of 1500 coins, the launcher and wallet, Bullet physics and every scene and template.
#pragma once

#include "engine/physics/physics_world.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/profile/offline_profile.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {

class RaceSceneFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&physics);
        registerScenes(world);
        store->writeInt("score", 1500);
        Launcher::SetPlayer(PlayerInfo(kOfflineUserId, " Budi", 1500));
    }
    void TearDown() override {
        RoomManager::Instance.reset();
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }
    engine::PhysicsWorld physics{world};
};

}  // namespace game::test
