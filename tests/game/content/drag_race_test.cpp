// A whole liar race on the real templates and the drag arena: the spawner puts both bikes on
// the strip, the countdown runs, the bot (full throttle, automatic box) stays upright through
// it and reaches the line in a drag racer's time.
#include "engine/physics/physics_world.h"
#include "game/content/race_arenas.h"
#include "game/content/scenes.h"
#include "game/match/room_manager.h"
#include "game/race/bike_control.h"
#include "game/race/race_display.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game::test {
namespace {

class DragRaceTest : public RaceSceneFixture {
protected:
    BikeControl* find(bool bot) {
        for (BikeControl* bike : world.findComponents<BikeControl>()) {
            if (bike->thisIsBot == bot) return bike;
        }
        return nullptr;
    }
};

TEST_F(DragRaceTest, TheBotRunsTheLiarStripAndWins) {
    Launcher::instance->RaceMode = "liar";
    world.loadScene(kDragArenaScene);
    world.runFrame(0.025);
    BikeControl* player = find(false);
    BikeControl* bot = find(true);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(bot, nullptr);
    double finishedAt = -1.0;
    for (int frame = 0; frame < 40 * 90 && finishedAt < 0.0; ++frame) {
        world.runFrame(0.025);
        if (bot->meFinish) finishedAt = world.time().timeSinceLevelLoad();
    }
    // The third light is at 7 s; a liar run should take about 10 to 18 s from there.
    EXPECT_GT(finishedAt, 7.0 + 10.0);
    EXPECT_LT(finishedAt, 7.0 + 20.0);
    EXPECT_FALSE(bot->pelanggaran) << "the bot idles until the start";
    EXPECT_EQ(store->readText("history_last_race"), "lost");
}

}  // namespace
}  // namespace game::test
