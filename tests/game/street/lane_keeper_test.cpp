// The official race's bot steering: finding its lane point, the small corrections toward it
// and riding straight once near, and what the spawner relies on when a point is missing.
#include <gtest/gtest.h>

#include "game/street/car_ai_driver_resmi.h"
#include "tests/game/street/road_ai_world.h"

namespace game::test {
namespace {

class LaneKeeperTest : public RoadAiWorld {};

TEST_F(LaneKeeperTest, SetPositionTargetsTheNumberedLanePoint) {
    world.createObject("point1").transform().setPosition({-9.95f, kRootHeight, 300.0f});
    world.createObject("point2").transform().setPosition({-16.72f, kRootHeight, 300.0f});
    BikeControl& bot = standingBot();
    auto& keeper = bot.gameObject().addComponent<CarAIDriverResmi>();
    LaneKeeper& asTheSpawnerSeesIt = keeper;
    asTheSpawnerSeesIt.SetPosition(2);
    EXPECT_EQ(keeper.position, 2);
    EXPECT_TRUE(logged("SetPosition 2"));
    EXPECT_TRUE(logged("SetTargetPosition"));
    EXPECT_EQ(keeper.targetPosition, glm::vec3(-16.72f, kRootHeight, 300.0f));
    EXPECT_EQ(keeper.pointTargets.get(), world.find("point2").get());

    // A lane without its point keeps the lane number and the old target.
    keeper.SetPosition(3);
    EXPECT_EQ(keeper.position, 3);
    EXPECT_EQ(keeper.targetPosition, glm::vec3(-16.72f, kRootHeight, 300.0f));
}

TEST_F(LaneKeeperTest, SmallCorrectionsTowardThePointAndStraightWhenNear) {
    struct Case {
        glm::vec3 point;  // relative to the bot, which faces +z
        float steer;
        const char* why;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 15.0f}, 0.0f, "within 15: straight"},
        {{10.0f, 0.0f, 10.0f}, 0.0f, "near counts whatever the side"},
        {{5.0f, 0.0f, 100.0f}, 0.3f, "to the right by more than half a degree: right"},
        {{0.0f, 0.0f, 100.0f}, -0.3f, "dead ahead is corrected left"},
        {{0.5f, 0.0f, 100.0f}, -0.3f, "so is a point less than half a degree to the right"},
        {{-20.0f, 0.0f, 100.0f}, -0.3f, "left"},
    };
    BikeControl& bot = standingBot();
    auto& keeper = bot.gameObject().addComponent<CarAIDriverResmi>();
    const glm::vec3 at{0.0f, kRootHeight, 0.0f};
    place(bot, at);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        keeper.SetTargetPosition(at + c.point);
        keeper.styleSteer = 1;
        world.runFrame(0.025);  // before any start: it steers from the first frame
        EXPECT_FLOAT_EQ(bot.steerAmount, c.steer);
        EXPECT_EQ(keeper.styleSteer, 0) << "every step forces the style back to 0";
    }
}

}  // namespace
}  // namespace game::test
