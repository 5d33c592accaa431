// Recording a race, playing one back and riding beside a ghost allocate nothing per frame or
// physics step once the race runs: the recorder's samples go into storage reserved at its
// start, the driver and the ghost only read. Counted over the practice strip's top gear, as
// the race's own allocation test does (after the last shift and its delayed call). Replaces
// the global allocator, so it is a program of its own.
#include <memory>

#include "game/content/race_arenas.h"
#include "game/race/race_autopilot.h"
#include "game/replay/ghost_rider.h"
#include "game/replay/race_start.h"
#include "game/replay/replay_driver.h"
#include "game/replay/replay_recorder.h"
#include "tests/game/content/race_scene_fixture.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class ReplayAllocation : public RaceSceneFixture {
protected:
    // Frames of 1/40 s until the player's motorcycle is in top gear and the last shift's
    // delayed call has run.
    void rideToTopGear() {
        for (int frame = 0; frame < 40 * 16; ++frame) world.runFrame(0.025);
    }
    long countTwoSeconds() {
        test_support::startCountingAllocations();
        int* volatile probe = new int(1);  // the counter is live in this program
        delete probe;
        EXPECT_EQ(test_support::stopCountingAllocations(), 1);
        test_support::startCountingAllocations();
        for (int frame = 0; frame < 40 * 2; ++frame) world.runFrame(0.025);
        return test_support::stopCountingAllocations();
    }
};

TEST_F(ReplayAllocation, RecordingAllocatesNothingPerStep) {
    Launcher::instance->RaceMode = "practice";
    world.loadScene(kPracticeScene);
    world.createObject("autopilot").addComponent<RaceAutopilot>();
    auto recording = std::make_shared<Replay>();
    world.createObject("replay recorder").addComponent<ReplayRecorder>().replay = recording;
    rideToTopGear();
    const std::size_t samples = recording->samples.size();
    EXPECT_EQ(countTwoSeconds(), 0);
    EXPECT_GT(recording->samples.size(), samples + 200) << "the recorder went on sampling";
}

TEST_F(ReplayAllocation, PlaybackAndAGhostAllocateNothingPerStep) {
    // A recorded run to play back and to ride against, taken first in the same world.
    auto recording = std::make_shared<Replay>();
    {
        Launcher::instance->RaceMode = "practice";
        captureRaceStart(world, *store, *recording);
        world.loadScene(kPracticeScene);
        world.createObject("autopilot").addComponent<RaceAutopilot>();
        world.createObject("replay recorder").addComponent<ReplayRecorder>().replay = recording;
        for (int frame = 0; frame < 40 * 20; ++frame) world.runFrame(0.025);
    }
    restoreRaceStart(world, *recording);
    world.loadScene(kPracticeScene);
    auto& driver = world.createObject("replay driver").addComponent<ReplayDriver>();
    driver.replay = recording;
    auto& ghost = world.createObject("ghost").addComponent<GhostRider>();
    ghost.run = recording;
    rideToTopGear();
    ASSERT_GT(ghost.meshes(), 0);
    EXPECT_EQ(countTwoSeconds(), 0);
    EXPECT_FALSE(driver.outOfStep()) << "the driver was driving all along";
    EXPECT_GT(driver.samplesPlayed(), 40u * 18 * 3);
    EXPECT_GT(ghost.steps(), 40u * 16);
}

}  // namespace
}  // namespace game::test
