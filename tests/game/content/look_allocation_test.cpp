// The look's own per-frame work allocates nothing: a practice run on the strip with its look
// and the motorcycle dressed (the wheels kept on their axles, the brake lens glowing with its
// light, the start lamps' glows), then the after-race scene (the crowd and crew posed from
// their animators, the camera drifting) and the start preview sweeping.
// Replaces the global allocator, so it is a program of its own.
#include "engine/physics/physics_world.h"
#include "game/content/arena_look.h"
#include "game/content/bike_look.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/race/after_game_handler.h"
#include "game/race/bike_control.h"
#include "game/race/race_autopilot.h"
#include "game/race/race_cameras.h"
#include "tests/game/content/race_scene_fixture.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class LookAllocation : public RaceSceneFixture {
protected:
    long allocationsOver(float seconds) {
        test_support::startCountingAllocations();
        for (int frame = 0; frame < static_cast<int>(seconds * 40.0f); ++frame) world.runFrame(0.025);
        return test_support::stopCountingAllocations();
    }
};

TEST_F(LookAllocation, TheLooksFrameWorkAllocatesNothing) {
    Launcher::instance->RaceMode = "practice";
    world.loadScene(kPracticeScene);
    auto& driver = world.createObject("autopilot").addComponent<RaceAutopilot>();
    driver.takeBalloon = true;
    world.runFrame(0.025);
    for (BikeControl* bike : world.findComponents<BikeControl>()) {
        addBikeLook(world, bike->gameObject(), *bike->bikeSetting.MainBody.get(), bike->motor_type, bike->thisIsBot);
    }
    // Up to top gear, then past the last shift's delayed removal of the speed lines (see
    // race_allocation_test.cpp): the race's own work is quiet from there.
    for (int frame = 0; frame < 40 * 30 && driver.upShiftsPressed() < 5; ++frame) world.runFrame(0.025);
    ASSERT_EQ(driver.upShiftsPressed(), 5);
    for (int frame = 0; frame < 40 * 2.6; ++frame) world.runFrame(0.025);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    EXPECT_EQ(allocationsOver(2.0f), 0) << "racing with the look";

    // The after-race scene and the preview: their first frames switch objects on (a one-time
    // event); what runs after must not allocate.
    afterGameHandler* handler = afterGameHandler::instance.get();
    CameraPreview* preview = CameraPreview::instance.get();
    ASSERT_TRUE(handler != nullptr && preview != nullptr);
    handler->PlayAfterGame(true);
    preview->EnableCameraPreview();
    for (int frame = 0; frame < 10; ++frame) world.runFrame(0.025);
    EXPECT_EQ(allocationsOver(2.0f), 0) << "the crowd cheering, the cameras sweeping";
}

}  // namespace
}  // namespace game::test
