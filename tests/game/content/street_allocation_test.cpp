// A street race on the real scene and templates allocates nothing per frame or physics step
// once it runs: three bots on the road AI (their lane rays, the lift before bends), the player
// on the road autopilot, the traffic on its routes, the riders' limbs out of the physics world
// while seated. A crash (the limbs joining the world, the body's new centre of mass) is an
// event, not per-step work: the counted stretch must have none. Replaces the global
// allocator, so it is a program of its own.
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "game/content/scenes.h"
#include "game/race/bike_control.h"
#include "game/street/bike_control_road.h"
#include "game/street/road_autopilot.h"
#include "game/street/stop_watch.h"
#include "game/street/targets_road_race.h"
#include "tests/game/content/race_scene_fixture.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class StreetAllocation : public RaceSceneFixture {
protected:
    void TearDown() override {
        StopWatch::instance.reset();
        targetsRoadRace::instance.reset();
        BikeControlRoad::player.reset();
        RaceSceneFixture::TearDown();
    }
};

TEST_F(StreetAllocation, ARunningStreetRaceAllocatesNothing) {
    world.random().reseed(1);
    Launcher::instance->RaceMode = "streetrace";
    world.loadScene(kStreetSceneNumber);
    auto& hand = world.createObject("autopilot").addComponent<RoadAutopilot>();
    hand.style = DriverStyle::good;
    // Through the lights and well into the race (past the early crash of this seed's bots and
    // their recovery): every rider's rays, sounds and skids are live.
    for (int frame = 0; frame < 40 * 22; ++frame) world.runFrame(0.025);
    BikeControlRoad* player = hand.bike();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->gameOn);
    const std::vector<BikeControl*> bots = world.findComponents<BikeControl>();
    ASSERT_EQ(bots.size(), 3u);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);

    // Frame by frame: a frame that writes a log line (a bot's next target point, "target
    // <i>-> <bot>") has an event in it, and the log builds its line; every other frame is
    // the steady race and must allocate nothing.
    engine::Log::instance().startCapture();
    std::size_t lines = engine::Log::instance().captured().size();
    int steadyFrames = 0;
    long steadyAllocations = 0;
    bool crashed = false;
    for (int frame = 0; frame < 40 * 3; ++frame) {
        test_support::startCountingAllocations();
        world.runFrame(0.025);
        const long allocations = test_support::stopCountingAllocations();
        const std::size_t now = engine::Log::instance().captured().size();
        if (now == lines) {
            ++steadyFrames;
            steadyAllocations += allocations;
        }
        lines = now;
        for (const BikeControl* bot : bots) crashed = crashed || bot->crash;
    }
    engine::Log::instance().stopCapture();
    ASSERT_FALSE(crashed) << "a crash is an event: the stretch must be an ordinary one";
    EXPECT_GT(steadyFrames, 40 * 3 / 2) << "most frames log nothing";
    EXPECT_EQ(steadyAllocations, 0);
    EXPECT_GT(player->speed, 50.0f) << "the race did run";
    EXPECT_FALSE(player->meFinish);
}

}  // namespace
}  // namespace game::test
