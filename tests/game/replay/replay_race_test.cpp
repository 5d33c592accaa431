// Races recorded and played back in a real headless world: the playback, with no autopilot,
// follows the recorded race to the last bit also when its frames had every length (a window)
// and it was entered part of the way into a fixed step (from the lobby); and a ghost rides the
// recorded line, without a collider or a rigid body, leaving the race it rides in untouched.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "game/race/bike_control.h"
#include "game/race/race_autopilot.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/race_profile_values.h"
#include "game/replay/race_start.h"
#include "game/replay/replay_driver.h"
#include "game/replay/replay_recorder.h"
#include "game/settings/pause_panel.h"
#include "tests/support/file_test_support.h"

namespace game::test {
namespace {

constexpr double kRaceSeconds = 20.0;

// Frame lengths as a window gives them: uneven, some shorter than a fixed step (no step in
// that frame), some longer than two.
constexpr std::array<double, 7> kWindowFrames{1.0 / 60.0, 1.0 / 61.3, 0.0113, 1.0 / 30.0, 0.0457, 1.0 / 59.7, 0.019};

struct RaceSetup {
    const char* mode;
    DriverStyle style = DriverStyle::good;
    bool windowFrames = false;  // uneven frames instead of 1/40 s
    bool fromLobby = false;     // frames before the load leave the clocks mid-step and the generator drawn
    bool takeBalloon = false;   // through the green balloon, which bobs by the fixed step count
    int pausedAt = -1;          // from this frame on, 40 frames at time scale 0 (a paused race)
};

struct RaceTrace {
    std::vector<glm::vec3> player, bot, ghost, balloon;
    int boreupRoll = -1;  // the player's set-up draw: the generator was where it had been
    std::shared_ptr<Replay> record;
    bool outOfStep = false;
    long partedAt = -1;
    std::size_t samplesPlayed = 0;
    int ghostMeshes = 0;
    bool ghostCollides = false;
    bool ghostOpaque = false;
    bool pauseOffered = false;  // the race screen's "Pause" shows and Esc would pause
};

// One race. Recorded (`record`), driven by the autopilot in `setup.style`; or, with
// `playback`, driven by the replay alone over its own frames; `ghost` rides beside.
RaceTrace race(const RaceSetup& setup, std::shared_ptr<const Replay> playback, std::shared_ptr<const Replay> ghost,
         bool record) {
    engine::test::TempFolder folder;
    auto store = std::make_unique<engine::ProfileStore>(folder.path(), std::make_unique<engine::MemoryCredentialStore>());
    engine::installProfileStore(store.get());
    RaceTrace run;
    {
        engine::World world;
        engine::PhysicsWorld physics{world};
        world.addSystem(&physics);
        registerScenes(world);
        createPersistentObjects(world);
        if (playback) {
            restoreRaceProfile(*store, playback->profile);
        } else {
            store->writeInt("score", 1500);
            store->writeText("name", "Budi");
            store->writeInt("user_id", 1234567890);
        }
        Launcher::SetPlayer(PlayerInfo(1234567890, "Budi", 1500));
        Launcher::instance->RaceMode = setup.mode;
        if (setup.fromLobby && !playback) {
            for (int i = 0; i < 97; ++i) world.runFrame(0.0137);  // the lobby's frames
            world.random().nextU64();
        }
        std::shared_ptr<Replay> recording;
        if (record) {
            recording = std::make_shared<Replay>();
            captureRaceStart(world, *store, *recording);
        }
        if (playback) restoreRaceStart(world, *playback);
        world.loadScene(raceModeInfo(setup.mode).scene);
        if (!playback) {
            auto& autopilot = world.createObject("autopilot").addComponent<RaceAutopilot>();
            autopilot.style = setup.style;
            autopilot.takeBalloon = setup.takeBalloon;
        }
        if (recording) world.createObject("replay recorder").addComponent<ReplayRecorder>().replay = recording;
        ReplayDriver* driver = nullptr;
        if (playback) {
            driver = &world.createObject("replay driver").addComponent<ReplayDriver>();
            driver->replay = playback;
        }
        GhostRider* rider = nullptr;
        if (ghost) {
            rider = &world.createObject("ghost").addComponent<GhostRider>();
            rider->run = ghost;
        }
        const auto trace = [&] {
            for (BikeControl* bike : world.findComponents<BikeControl>()) {
                (bike->thisIsBot ? run.bot : run.player).push_back(bike->transform().position());
                if (!bike->thisIsBot) run.boreupRoll = bike->boreupRoll;
            }
            if (rider != nullptr) run.ghost.push_back(rider->transform().position());
            // The green balloon bobs by the world's fixed step count, not the race's.
            if (engine::GameObject* balloon = world.find("BalonHijau").get()) run.balloon.push_back(balloon->transform().position());
        };
        if (playback) {
            for (const FrameRun& frames : playback->frames) {
                for (std::uint32_t i = 0; i < frames.count; ++i) {
                    world.runFrame(frames.seconds);
                    trace();
                }
            }
        } else {
            for (int frame = 0; world.time().timeSinceLevelLoad() < kRaceSeconds; ++frame) {
                if (frame == setup.pausedAt) world.time().timeScale = 0.0f;
                if (frame == setup.pausedAt + 40) world.time().timeScale = 1.0f;
                world.runFrame(setup.windowFrames ? kWindowFrames[frame % kWindowFrames.size()] : 0.025);
                trace();
            }
        }
        if (driver != nullptr) {
            run.outOfStep = driver->outOfStep();
            run.partedAt = driver->partedAtStep();
            run.samplesPlayed = driver->samplesPlayed();
        }
        if (rider != nullptr) {
            run.ghostMeshes = rider->meshes();
            run.ghostCollides = !rider->gameObject().getComponentsInChildren<engine::Collider>(true).empty() ||
                                !rider->gameObject().getComponentsInChildren<engine::RigidBody>(true).empty();
            for (const auto* shown : rider->gameObject().getComponentsInChildren<engine::MeshRenderer>(true)) {
                run.ghostOpaque = run.ghostOpaque || shown->material == nullptr || !shown->material->transparent();
            }
        }
        const PausePanel* pause = world.findComponent<PausePanel>();
        run.pauseOffered = world.find("Pause") && pause != nullptr && pause->enabled();
        run.record = recording;
        RoomManager::Instance.reset();
        world.removeSystem(&physics);
    }
    engine::installProfileStore(nullptr);
    Launcher::player.reset();
    return run;
}

void expectSamePath(const std::vector<glm::vec3>& played, const std::vector<glm::vec3>& recorded, const char* who) {
    ASSERT_EQ(played.size(), recorded.size()) << who;
    for (std::size_t frame = 0; frame < recorded.size(); ++frame) {
        ASSERT_EQ(played[frame], recorded[frame]) << who << " parted at frame " << frame;
    }
}

struct Case {
    RaceSetup setup;
    const char* why;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.setup.mode << ": " << c.why; }

class ReplayPlayback : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayPlayback, FollowsTheRecordedRaceToTheLastBit) {
    const RaceSetup& setup = GetParam().setup;
    const RaceTrace recorded = race(setup, nullptr, nullptr, true);
    ASSERT_TRUE(recorded.record);
    ASSERT_FALSE(recorded.player.empty());
    EXPECT_GT(glm::length(recorded.player.back() - recorded.player.front()), 1.0f) << "the motorcycle moved";
    const RaceTrace played = race(setup, recorded.record, nullptr, false);
    EXPECT_FALSE(played.outOfStep);
    EXPECT_EQ(played.partedAt, -1) << "the motorcycle was at every recorded pose";
    EXPECT_EQ(played.samplesPlayed, recorded.record->samples.size()) << "every sample was met";
    expectSamePath(played.player, recorded.player, "the player");
    expectSamePath(played.bot, recorded.bot, "the bot");
    expectSamePath(played.balloon, recorded.balloon, "the green balloon");
    EXPECT_EQ(played.boreupRoll, recorded.boreupRoll);
    EXPECT_TRUE(recorded.pauseOffered);
    EXPECT_FALSE(played.pauseOffered) << "a replay plays its recorded frames: the viewer cannot stop its clock";
}

INSTANTIATE_TEST_SUITE_P(
    Races, ReplayPlayback,
    ::testing::Values(Case{{"liar", DriverStyle::good, true, false}, "a window's uneven frames, every length kept"},
                      Case{{"resmi", DriverStyle::bad, true, false}, "BAD shifts (the grip halved) in uneven frames"},
                      Case{{"liar", DriverStyle::jump, false, true},
                           "entered from the lobby: the clocks mid-step and the generator drawn, and a false start"},
                      Case{{"practice", DriverStyle::plain, true, true}, "both, on the practice strip"},
                      Case{{"liar", DriverStyle::good, false, true, true},
                           "entered from the lobby, through the balloon that bobs by the step count"},
                      Case{{"liar", DriverStyle::good, true, false, false, 300},
                           "paused at speed: the paused frames move no game time when played back"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.setup.mode) + std::to_string(param.index); });

TEST(ReplayPlayback, AReplayOfAnotherRaceGoesOutOfStepAndSaysSo) {
    const RaceTrace recorded = race({"liar"}, nullptr, nullptr, true);
    auto spliced = std::make_shared<Replay>(*recorded.record);
    // A frame sample where the race meets a fixed step: the recording belongs to another race.
    InputSample extra;
    extra.point = SamplePoint::beforeBike;
    spliced->samples.insert(spliced->samples.begin(), extra);
    const RaceTrace played = race({"liar"}, spliced, nullptr, false);
    EXPECT_TRUE(played.outOfStep);
}

TEST(Ghost, RidesTheRecordedLineWithoutTouchingTheRace) {
    const RaceSetup best{"liar", DriverStyle::good};
    const RaceSetup now{"liar", DriverStyle::bad};  // another race, so the ghost cannot be the player's shadow
    const RaceTrace recorded = race(best, nullptr, nullptr, true);
    const RaceTrace alone = race(now, nullptr, nullptr, false);
    const RaceTrace withGhost = race(now, nullptr, recorded.record, false);

    // The race is the same to the bit with the ghost as without it.
    expectSamePath(withGhost.player, alone.player, "the player");
    expectSamePath(withGhost.bot, alone.bot, "the bot");
    // The ghost is where the best run's motorcycle was at the same frame.
    ASSERT_EQ(withGhost.ghost.size(), recorded.player.size());
    ASSERT_GT(glm::length(recorded.player.back() - withGhost.player.back()), 1.0f) << "the two races part";
    // (The last step of the recording has no pose after it; the ghost stays one step short.)
    for (std::size_t frame = 5; frame + 1 < recorded.player.size(); ++frame) {
        ASSERT_EQ(withGhost.ghost[frame], recorded.player[frame]) << "frame " << frame;
    }
    EXPECT_GT(withGhost.ghostMeshes, 10) << "a copy of the motorcycle and its rider";
    EXPECT_FALSE(withGhost.ghostCollides) << "no collider, no rigid body";
    EXPECT_FALSE(withGhost.ghostOpaque) << "every piece is see-through";
}

}  // namespace
}  // namespace game::test
