// The race spawner, the room manager's finish count and the start banner, in a headless world
// whose motorcycle templates are stand-ins that record where they were placed.
#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "game/match/opponent_nicknames.h"
#include "game/match/player_manager.h"
#include "game/match/room_manager.h"
#include "game/match/scene_before_race_info.h"
#include "game/street/car_ai_driver_resmi.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

// Each path also becomes the name of the object made from it, so the tests can tell which template
// was used. Paths containing "_bot" are read as bots, the others as the player's motorcycle.
const char* const kMotorTemplates[] = {
    "PhotonPrefabs/MotorBeat_backup", "PhotonPrefabs/Ninja_Modif_player", "PhotonPrefabs/Ninja_Modif_bot",
    "PhotonPrefabs/resmi/Ninja_Modif_bot", "PhotonPrefabs/resmi/Resmi_Ninja_Modif_player",
    "PhotonPrefabs/resmi/Resmi_Ninja_Modif_bot", "PhotonPrefabs/resmi/Resmi_MotorBeat_backup",
    "PhotonPrefabs/long-race/Street_Ninja_Modif_bot", "PhotonPrefabs/long-race/Street_MotorBeat_backup",
};

class SpawnTest : public ProfileFixture {
protected:
    // The base set-up comes first because the world used here belongs to it. Scenes and templates
    // must be registered before a test loads a race.
    void SetUp() override {
        ProfileFixture::SetUp();
        // Only the spawner's own template: the motorcycles are the stand-ins below.
        world.registerScene(0, "title", [](engine::World&) {});
        world.registerTemplate(kPlayerManagerTemplate, [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& manager = w.createObject("PlayerManager");
            manager.addComponent<PlayerManager>();
            return manager;
        });
        // The race scenes are built empty, so a tagged motorcycle found in one can only come from
        // the spawner.
        for (int scene : {1, 2, 3, 4, 5}) world.registerScene(scene, "race " + std::to_string(scene), [](engine::World&) {});
        // Called from here and not from a constructor, so an override of missingTemplates in a
        // derived fixture takes effect.
        registerMotorTemplates(missingTemplates());
        GameObject& room = world.createObject("RoomManager");
        room.addComponent<RoomManager>();
    }
    // The static handle is cleared before the base takes the world down, so the next test does not
    // start with this test's room manager.
    void TearDown() override {
        RoomManager::Instance.reset();
        ProfileFixture::TearDown();
    }
    using GameObject = engine::GameObject;
    // Paths a derived fixture wants left out, to make their spawn fail.
    virtual std::set<std::string> missingTemplates() const { return {}; }

    void registerMotorTemplates(const std::set<std::string>& missing = {}) {
        for (const char* path : kMotorTemplates) {
            if (missing.count(path) != 0) continue;
            // Capturing the pointer is enough: the paths are string literals and live as long as
            // the program.
            world.registerTemplate(path, [path](engine::World& w) -> GameObject& {
                GameObject& motor = w.createObject(path);
                motor.setTag("spawned");
                // Of the listed paths only PhotonPrefabs/resmi/Resmi_Ninja_Modif_bot meets both
                // conditions. The search is case-sensitive, so the folder name "resmi/" alone does
                // not count.
                if (std::string(path).find("Resmi_") != std::string::npos && std::string(path).find("_bot") != std::string::npos) {
                    motor.addComponent<CarAIDriverResmi>();
                }
                return motor;
            });
        }
    }
    // Enters a race of `mode` in scene `scene` and runs the frame in which the spawner starts.
    std::vector<GameObject*> race(const std::string& mode, int scene) {
        // The mode has to be set before the frame below, in which the spawner starts and picks its
        // templates by it.
        Launcher::instance->RaceMode = mode;
        world.loadScene(scene);
        world.runFrame(0.025);
        std::vector<GameObject*> spawned;
        for (const auto& handle : world.findAllWithTag("spawned")) spawned.push_back(handle.get());
        return spawned;
    }
    // Sorted, so the order of spawning does not matter, and repeats are kept, so three equal bots
    // count as three. Expected lists must be written in sorted order too.
    std::vector<std::string> names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (const GameObject* object : objects) out.push_back(object->name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(SpawnTest, EachModeSpawnsItsTemplatesAtItsStarts) {
    struct Case {
        const char* why;
        const char* mode;
        int scene;
        int selectedMotor;  // -1: no key
        std::vector<std::string> templates;
    };
    // The mode decides the folder and the number of bots, and the selected motor decides the
    // player's template. Motor 3 in the official race gives Resmi_Ninja_Modif_player, while a
    // missing key and the unknown motor 7 both fall back to motor 0, MotorBeat_backup.
    const Case cases[] = {
        {"liar, no selected motor: motor 0 from the arena folder, the bot from the official one", "liar", 1, -1,
         {"PhotonPrefabs/MotorBeat_backup", "PhotonPrefabs/resmi/Ninja_Modif_bot"}},
        {"official race with motor 3", "resmi", 4, 3,
         {"PhotonPrefabs/resmi/Resmi_Ninja_Modif_bot", "PhotonPrefabs/resmi/Resmi_Ninja_Modif_player"}},
        {"practice: the player alone", "practice", 5, 0, {"PhotonPrefabs/resmi/Resmi_MotorBeat_backup"}},
        {"street race: three bots and the player", "streetrace", 3, 0,
         {"PhotonPrefabs/long-race/Street_MotorBeat_backup", "PhotonPrefabs/long-race/Street_Ninja_Modif_bot",
          "PhotonPrefabs/long-race/Street_Ninja_Modif_bot", "PhotonPrefabs/long-race/Street_Ninja_Modif_bot"}},
        {"an unknown mode: both from the arena folder", "", 1, 0,
         {"PhotonPrefabs/MotorBeat_backup", "PhotonPrefabs/Ninja_Modif_bot"}},
        {"a selected motor outside the catalogue rides motor 0", "liar", 1, 7,
         {"PhotonPrefabs/MotorBeat_backup", "PhotonPrefabs/resmi/Ninja_Modif_bot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All rows share one profile store, so the row without a selection removes the key instead
        // of relying on it being absent.
        if (c.selectedMotor < 0) {
            store->remove("selectedMotor");
        } else {
            store->writeInt("selectedMotor", c.selectedMotor);
        }
        // The whole list is compared, so a motorcycle left over from the previous row's race would
        // fail the row as well.
        EXPECT_EQ(names(race(c.mode, c.scene)), c.templates);
    }
}

TEST_F(SpawnTest, StartPositionsAndTheOfficialBotsLane) {
    auto liar = race("liar", 1);
    ASSERT_EQ(liar.size(), 2u);
    // Both start at the same x and differ only in z, about 4.7 units apart, so they stand side by
    // side.
    for (GameObject* motor : liar) {
        const bool bot = motor->name().find("_bot") != std::string::npos;
        EXPECT_NEAR(motor->transform().position().z, bot ? -13.19f : -8.53f, 1e-4f);
        EXPECT_NEAR(motor->transform().position().x, -65.93f, 1e-4f);
        // Facing +x along the strip.
        EXPECT_GT(motor->transform().forward().x, 0.99f);
    }
    auto official = race("resmi", 4);
    for (GameObject* motor : official) {
        if (auto* driver = motor->getComponent<CarAIDriverResmi>()) {
            EXPECT_EQ(driver->position, 1);
        }
    }
    auto street = race("streetrace", 3);
    ASSERT_EQ(street.size(), 4u);
    // The player is the one whose name lacks "_bot". It must be found before the loop below
    // compares each bot's z with it.
    const auto player = std::find_if(street.begin(), street.end(),
                                     [](GameObject* m) { return m->name().find("_bot") == std::string::npos; });
    ASSERT_NE(player, street.end());
    for (GameObject* motor : street) {
        if (motor != *player) {
            EXPECT_GT(motor->transform().position().z, (*player)->transform().position().z);
        }
    }
}

TEST_F(SpawnTest, TheRoyalRumblePlacesOnlyThePlayerOnOneOfFourLanes) {
    // Capturing starts before the race, because the bots' lines are written during the spawn.
    engine::Log::instance().startCapture();
    auto spawned = race("royalrumble", 1);
    ASSERT_EQ(spawned.size(), 1u);
    const float z = spawned.front()->transform().position().z;
    // The lane is drawn at random, so any of the four will do. Comparing floats with == works
    // because a lane's value must arrive in the position unchanged.
    EXPECT_TRUE(z == -4.85f || z == -7.8f || z == -11.47f || z == -15.53f) << z;
    // Three bots revamped: the log writes the line once and counts the two copies after it.
    const auto lines = engine::Log::instance().captured();
    const auto revamp = [](const engine::LogLine& line) { return line.text == "revamp Ninja_Modif_bot"; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), revamp), 1);
    const auto at = std::find_if(lines.begin(), lines.end(), revamp);
    // Both parts guard the next line: it reads the entry after the match, which must exist.
    ASSERT_TRUE(at != lines.end() && at + 1 != lines.end());
    EXPECT_EQ((at + 1)->text, "(repeated 2 times)");
}

// The mode is the same one that spawns two motorcycles in scene 1, so here it is the scene alone
// that prevents the spawn.
TEST_F(SpawnTest, TheTitleAndTheShowroomSpawnNothing) {
    EXPECT_TRUE(race("liar", 0).empty());
    EXPECT_TRUE(race("liar", 2).empty());
}

TEST_F(SpawnTest, AMissingPlayerTemplateStopsTheSpawnBeforeTheBot) {
    store->writeInt("selectedMotor", 1);  // "cb_100_player": no such template here
    engine::Log::instance().startCapture();
    // Motor 1 is in the catalogue, so there is no fallback to motor 0 as there is for motor 7. The
    // failed player ends the spawn, and the missing "Spawn bot" line shows that the bot was not
    // even tried.
    EXPECT_TRUE(race("liar", 1).empty());
    EXPECT_TRUE(engine::Log::instance().capturedContains("template not found: PhotonPrefabs/cb_100_player"));
    EXPECT_FALSE(engine::Log::instance().capturedContains("Spawn bot"));
}

// The same fixture without the street bot's template, so all three street bots fail while the
// player's template is still there.
class SpawnWithoutStreetBots : public SpawnTest {
protected:
    std::set<std::string> missingTemplates() const override { return {"PhotonPrefabs/long-race/Street_Ninja_Modif_bot"}; }
};

TEST_F(SpawnWithoutStreetBots, EachStreetBotIsGuardedOnItsOwnAndThePlayerStillComes) {
    engine::Log::instance().startCapture();
    // The opposite of a missing player template: a failed bot does not end the spawn, so the
    // player is the one motorcycle left.
    EXPECT_EQ(names(race("streetrace", 3)), (std::vector<std::string>{"PhotonPrefabs/long-race/Street_MotorBeat_backup"}));
    // Three bots failed: the log writes the failure once and counts the two copies after it.
    const auto lines = engine::Log::instance().captured();
    const auto failed = [](const engine::LogLine& line) { return line.text == "Error spawn resmi"; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), failed), 1);
    const auto at = std::find_if(lines.begin(), lines.end(), failed);
    ASSERT_TRUE(at != lines.end() && at + 1 != lines.end());
    EXPECT_EQ((at + 1)->text, "(repeated 2 times)");
}

TEST_F(SpawnTest, TheFirstFinisherWinsAndTheNextRaceCountsAfresh) {
    race("liar", 1);
    RoomManager& room = *RoomManager::Instance;
    // The first call counts one finisher and returns true. The second returns false and completes
    // the race, so GameDone holds, and a third call still returns false.
    EXPECT_TRUE(room.Finish());
    EXPECT_FALSE(room.Finish());
    EXPECT_TRUE(room.GameDone());
    EXPECT_FALSE(room.Finish());
    // The same room manager lives on into the next race (left without the back button): that
    // race's first finisher still wins.
    race("liar", 1);
    EXPECT_EQ(RoomManager::Instance.get(), &room);
    // The count was reset for the new race: its first finisher wins again, and with one finisher
    // GameDone is false. Without the reset this would be the fourth finish and would lose.
    EXPECT_TRUE(room.Finish());
    EXPECT_FALSE(room.GameDone());
}

TEST_F(SpawnTest, ASecondRoomManagerRemovesItself) {
    RoomManager* first = RoomManager::Instance.get();
    world.createObject("RoomManager 2").addComponent<RoomManager>();
    // The removal is checked after a frame has run, and the first manager must still be the
    // registered one.
    world.runFrame(0.025);
    EXPECT_EQ(RoomManager::Instance.get(), first);
    EXPECT_TRUE(world.find("RoomManager 2").empty());
}

TEST_F(SpawnTest, TheBannerNamesThePlayerAndAnOpponentFromTheList) {
    const auto& list = opponentNicknames();
    // A set drops repeats, so its size equals the list's count only when each nickname is
    // different.
    EXPECT_EQ(std::set<std::string_view>(list.begin(), list.end()).size(), kOpponentNicknameCount) << "no repeats";
    auto& banner = world.createObject("banner").addComponent<SceneBeforeRaceInfo>();
    world.runFrame(0.025);
    EXPECT_EQ(banner.playerSatuName, "Player") << "no profile name yet";
    // The opponent is picked from the list, so the test asks only that the name is in it, not
    // which one it is.
    EXPECT_NE(std::find(list.begin(), list.end(), banner.playerDuaName), list.end());
    store->writeText("name", "Budi");
    // The name is stored before this banner starts, so it takes the place of the "Player" fallback
    // that the first banner showed.
    auto& second = world.createObject("banner 2").addComponent<SceneBeforeRaceInfo>();
    world.runFrame(0.025);
    EXPECT_EQ(second.playerSatuName, "Budi");
}

}  // namespace
}  // namespace game::test
