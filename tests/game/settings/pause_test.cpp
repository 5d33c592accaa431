// The pause in a real race, headless: Esc or the "Pause" button stops game time, so nothing
// of the race moves (the motorcycles, the start lights, the elapsed-time counter), and after
// Resume the race goes on exactly as if it had never stopped. Leaving from the pause asks first
// where coins were paid, and not in practice.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "game/content/race_arenas.h"
#include "game/race/bike_control.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_autopilot.h"
#include "game/race/time_counter.h"
#include "game/settings/pause_panel.h"
#include "tests/game/content/race_scene_fixture.h"
#include "tests/game/content/race_world.h"
#include "tests/support/scene_queries.h"

namespace game::test {
namespace {

constexpr double kFrame = 0.025;

TEST(LeaveQuestion, OnlyARaceWithNothingAtStakeLeavesWithoutAsking) {
    struct Case {
        const char* mode;
        bool asks;
        const char* why;
    };
    const Case cases[] = {
        {"liar", true, "the entry was paid on the line"},
        {"resmi", true, "the entry was paid on the line"},
        {"royalrumble", true, "the entry was paid on the line"},
        {"streetrace", true, "a rival's finish makes leaving cost the stake"},
        {"practice", false, "nothing was paid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leaveAsks(raceModeInfo(c.mode)), c.asks) << c.mode << ": " << c.why;
        if (c.asks) {
            EXPECT_NE(leaveQuestion(raceModeInfo(c.mode)).find("500"), std::string::npos) << c.mode;
        }
    }
}

// Where both motorcycles are and what the race's clocks say, after a frame.
struct Snapshot {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> turns;
    double time = 0.0;
    std::int64_t steps = 0;
    int lightsOn = 0;
    double elapsed = 0.0;
    bool operator==(const Snapshot&) const = default;
};
void PrintTo(const Snapshot& at, std::ostream* out) {
    *out << "t " << at.time << " steps " << at.steps << " lights " << at.lightsOn << " elapsed " << at.elapsed;
    for (const glm::vec3& p : at.positions) *out << " (" << p.x << ", " << p.y << ", " << p.z << ")";
}

class PausedRace : public RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        world.addSystem(&input);
    }
    void TearDown() override {
        world.removeSystem(&input);
        RaceSceneFixture::TearDown();
    }
    void enter(const char* mode, bool autopilot) {
        Launcher::instance->RaceMode = mode;
        world.loadScene(raceModeInfo(mode).scene);
        if (autopilot) world.createObject("autopilot").addComponent<RaceAutopilot>();
        world.runFrame(kFrame);
        bikes = world.findComponents<BikeControl>();
        ASSERT_EQ(bikes.size(), std::string(mode) == "practice" ? 1u : 2u);
    }
    void click(const std::string& name) { componentNamed<engine::Button>(world, name).onClick.invoke(); }

    engine::InputSystem input;
    std::vector<BikeControl*> bikes;
};

// One liar race from its scene load in a world of its own (so both runs start from the same
// clocks and generator), the autopilot riding, for `frames` frames in which game time moves
// (`moving`); at each of `pauseAt` Esc pauses it for 120 frames (three seconds of real time),
// then Esc again (`pauses`).
struct RaceRun {
    std::vector<Snapshot> moving;
    std::vector<std::vector<Snapshot>> pauses;  // each pause's frames, the resuming one last
    int lightsAtFirstPause = -1;
    bool panelShown = false, panelHiddenAfter = true;
};

RaceRun race(int frames, const std::vector<int>& pauseAt) {
    RaceWorld stage("liar");
    engine::World& world = stage.world();
    engine::InputSystem input;
    world.addSystem(&input);
    RaceRun run;
    world.loadScene(kDragArenaScene);
    world.createObject("autopilot").addComponent<RaceAutopilot>();
    world.runFrame(kFrame);
    const std::vector<BikeControl*> bikes = world.findComponents<BikeControl>();
    const auto frame = [&] {
        world.runFrame(kFrame);
        Snapshot now;
        for (BikeControl* bike : bikes) {
            now.positions.push_back(bike->racePosition());
            now.turns.push_back(bike->transform().rotation());
        }
        now.time = world.time().time;
        now.steps = world.time().fixedStepCount;
        now.lightsOn = LampuController::instance ? LampuController::instance->lightsOn : -1;
        now.elapsed = TimeCounter::instance ? TimeCounter::instance->elapsed : -1.0;
        return now;
    };
    const auto escape = [&] {
        input.input().keyDown(engine::Key::Escape);
        Snapshot now = frame();
        input.input().keyUp(engine::Key::Escape);
        return now;
    };
    std::size_t nextPause = 0;
    while (static_cast<int>(run.moving.size()) < frames) {
        if (nextPause < pauseAt.size() && static_cast<int>(run.moving.size()) == pauseAt[nextPause]) {
            ++nextPause;
            run.moving.push_back(escape());  // this frame still runs at full speed, then time stops
            if (run.lightsAtFirstPause < 0) run.lightsAtFirstPause = run.moving.back().lightsOn;
            run.panelShown = shown(world, "PausePanel");
            std::vector<Snapshot>& paused = run.pauses.emplace_back();
            for (int i = 0; i < 120; ++i) paused.push_back(frame());
            paused.push_back(escape());  // its clock was read before Esc: no game time yet
            run.panelHiddenAfter = run.panelHiddenAfter && !shown(world, "PausePanel");
            continue;
        }
        run.moving.push_back(frame());
    }
    world.removeSystem(&input);
    return run;
}

// The same race twice: straight through, and paused twice (between the first two lights, and
// at speed). Nothing moves while paused, and the frames in which game time moved match to the bit.
TEST(PauseInARace, NothingMovesWhilePausedAndTheRaceGoesOnExactly) {
    constexpr int kFrames = 40 * 14;  // past the third light (7 s) and well down the strip
    const std::vector<int> pauseAt{40 * 5, 40 * 10};
    const RaceRun straight = race(kFrames, {});
    const RaceRun paused = race(kFrames, pauseAt);
    ASSERT_EQ(paused.pauses.size(), 2u);
    EXPECT_TRUE(paused.panelShown);
    EXPECT_TRUE(paused.panelHiddenAfter);
    EXPECT_EQ(paused.lightsAtFirstPause, 1) << "the first pause fell between the first two lights";
    for (std::size_t p = 0; p < paused.pauses.size(); ++p) {
        const Snapshot& stopped = paused.moving[static_cast<std::size_t>(pauseAt[p])];
        for (std::size_t i = 0; i < paused.pauses[p].size(); ++i) {
            ASSERT_EQ(paused.pauses[p][i], stopped) << "something moved in frame " << i << " of pause " << p;
        }
    }
    EXPECT_GT(glm::length(straight.moving.back().positions[0] - straight.moving.front().positions[0]), 100.0f)
        << "the race did run";
    ASSERT_EQ(paused.moving.size(), straight.moving.size());
    for (std::size_t i = 0; i < straight.moving.size(); ++i) {
        ASSERT_EQ(paused.moving[i], straight.moving[i]) << "the paused race parted at frame " << i;
    }
}

TEST_F(PausedRace, LeavingAPaidRaceAsksFirstAndKeepsTheEntryTaken) {
    enter("liar", false);
    EXPECT_EQ(store->readInt("score"), 1000) << "the entry was taken on the line";
    click("Pause");
    world.runFrame(kFrame);
    ASSERT_TRUE(shown(world, "PausePanel"));
    click("Leave");
    world.runFrame(kFrame);
    EXPECT_TRUE(shown(world, "LeaveConfirm"));
    EXPECT_EQ(world.activeScene(), kDragArenaScene);
    click("LeaveNo");
    world.runFrame(kFrame);
    EXPECT_FALSE(shown(world, "LeaveConfirm"));
    EXPECT_EQ(world.time().timeScale, 0.0f) << "still paused";
    click("Leave");
    click("LeaveYes");
    world.runFrame(kFrame);
    EXPECT_EQ(world.activeScene(), kTitleScene);
    EXPECT_EQ(world.time().timeScale, 1.0f) << "the lobby is not left frozen";
    EXPECT_EQ(store->readInt("score"), 1000) << "as the back button: no coins move";
}

TEST_F(PausedRace, APracticeRunLeavesAtOnce) {
    enter("practice", false);
    click("Pause");
    world.runFrame(kFrame);
    click("Leave");
    EXPECT_FALSE(shown(world, "LeaveConfirm"));
    world.runFrame(kFrame);
    EXPECT_EQ(world.activeScene(), kTitleScene);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(store->readInt("score"), 1500);
}

TEST_F(PausedRace, TheSettingsOpenOverThePauseAndCloseBackToIt) {
    enter("resmi", false);
    input.input().keyDown(engine::Key::Escape);
    world.runFrame(kFrame);
    input.input().keyUp(engine::Key::Escape);
    click("Settings");
    world.runFrame(kFrame);
    EXPECT_TRUE(shown(world, "settings"));
    EXPECT_FALSE(shown(world, "PausePanel"));
    click("SettingsClose");
    world.runFrame(kFrame);
    EXPECT_TRUE(shown(world, "PausePanel"));
    // Esc from the settings screen resumes at once.
    click("Settings");
    input.input().keyDown(engine::Key::Escape);
    world.runFrame(kFrame);
    EXPECT_FALSE(shown(world, "settings"));
    EXPECT_FALSE(shown(world, "PausePanel"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace game::test
