// The showroom's steady frames allocate nothing: the model turning on its turntable with the
// disc following, the balance and bore-up labels refreshed, in the motorcycle and the engine
// view, the panels laid out and drawn into the UI's draw list. Replaces the global allocator,
// so it is a program of its own.
#include "engine/ui/ui_system.h"
#include "game/garage/show_room.h"
#include "game/profile/race_mode.h"
#include "tests/game/content/race_scene_fixture.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class ShowroomAllocation : public RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        world.addSystem(&ui);
        ui.setWindowSize({1280.0f, 720.0f});
    }
    void TearDown() override {
        world.removeSystem(&ui);
        RaceSceneFixture::TearDown();
    }
    engine::UiSystem ui{world, nullptr};
    long allocationsOver(float seconds) {
        test_support::startCountingAllocations();
        for (int frame = 0; frame < static_cast<int>(seconds * 40.0f); ++frame) world.runFrame(0.025);
        return test_support::stopCountingAllocations();
    }
};

TEST_F(ShowroomAllocation, TurningTheModelOnShowAllocatesNothing) {
    world.loadScene(kShowroomSceneNumber);
    for (int frame = 0; frame < 10; ++frame) world.runFrame(0.025);
    ShowRoom* room = ShowRoom::Instance.get();
    ASSERT_NE(room, nullptr);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);

    ASSERT_GT(ui.drawList().quads.size(), 100u);  // the panels are laid out and drawn
    EXPECT_EQ(allocationsOver(1.0f), 0) << "standing";
    room->PutarKanan();
    world.runFrame(0.025);
    EXPECT_EQ(allocationsOver(2.0f), 0) << "the motorcycle turning";
    // Switching views and paging are clicks (one-time work); the frames after them are quiet.
    room->SwitchObject();
    world.runFrame(0.025);
    EXPECT_EQ(allocationsOver(2.0f), 0) << "the engine turning";
    room->ShowNextMotor();
    world.runFrame(0.025);
    EXPECT_EQ(allocationsOver(2.0f), 0) << "the next motorcycle turning";
}

}  // namespace
}  // namespace game::test
