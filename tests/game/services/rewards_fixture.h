// The real title scene with a signed-up player, the advertising and sharing platforms faked
// (engine/sdk/fake_*.h) and the missions' clock set by the test: the setting of the rewards'
// tests. Clicks go to shown buttons, as a player's do.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/sdk/fake_advertising.h"
#include "engine/sdk/fake_sharing.h"
#include "engine/sdk/platform_events.h"
#include "game/content/title_scene.h"
#include "game/profile/offline_profile.h"
#include "game/profile/profile_keys.h"
#include "game/services/banner_ad_example.h"
#include "game/services/max_app_lovin_manager.h"
#include "game/services/mission_day.h"
#include "game/services/rewards.h"
#include "tests/game/profile/profile_fixture.h"
#include "tests/support/title_stage.h"

namespace game::test {

class RewardsFixture : public ProfileFixture {
protected:
    static constexpr double kFrame = 1.0 / 40.0;

    void SetUp() override {
        ProfileFixture::SetUp();
        world.addSystem(&events);
        world.addSystem(&ads);
        world.addSystem(&sharing);
        setMissionClock([this] { return today; });
        // Each test is a fresh run of the game.
        MaxAppLovinManager::first = true;
        BannerAdExample::first = true;
        rewards::videoEnded();
        world.registerScene(0, "title", buildTitleScene);
    }
    void TearDown() override {
        setMissionClock(nullptr);
        world.removeSystem(&sharing);
        world.removeSystem(&ads);
        world.removeSystem(&events);
        ProfileFixture::TearDown();
    }

    // A signed-up player with this balance, after `runSeconds` of the game's run: the title
    // scene restores the profile and opens the lobby.
    void openLobby(int coins, float runSeconds = 5.0f) {
        store->writeText(keys::kEmail, "budi@example.invalid");
        store->writeInt(keys::kUserId, kOfflineUserId);
        store->writeText(keys::kName, "Budi");
        store->writeInt(keys::kScore, coins);
        world.time().realtimeSinceStartup = runSeconds;
        world.loadScene(0);
        frames(0.75);  // the account controller polls for the menus every 0.5 s
        ASSERT_TRUE(shown("title")) << "the lobby did not open";
    }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    void press(const std::string& name) {
        click(world, name);
        world.runFrame(kFrame);
    }
    bool shown(const std::string& name) const {
        for (engine::GameObject* object : findAllInScene(world, name)) {
            if (object->activeInHierarchy()) return true;
        }
        return false;
    }
    int balance() const { return store->readInt(keys::kScore); }
    std::string shownText(const std::string& name) const { return componentNamed<engine::Text>(world, name).text; }

    engine::PlatformEvents events;
    engine::FakeAdvertising ads{events};
    engine::FakeSharing sharing{events};
    CivilDate today{2026, 12, 7};
};

}  // namespace game::test
