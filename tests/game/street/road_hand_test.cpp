// The street riders' own aids: the headless player's taps on the steering buttons, and the
// lane choice that passes a body on the road ahead.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/street/road_autopilot.h"
#include "game/street/road_dodge.h"
#include "tests/game/street/road_bike_world.h"

namespace game::test {
namespace {

TEST(RoadAutopilotTaps, TheButtonsAverageTheWantedCorrection) {
    struct Case {
        float correction;
        float average;
        const char* why;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "on the line no button is held"},
        {0.25f, 0.25f, "a quarter: Right every fourth frame"},
        {-0.6f, -0.6f, "Left three frames in five"},
        {1.0f, 1.0f, "full: Right held"},
        {3.0f, 1.0f, "more than full is held, not owed for later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        float owed = 0.0f, sum = 0.0f;
        constexpr int kFrames = 200;
        for (int i = 0; i < kFrames; ++i) {
            const float button = RoadAutopilot::tapButton(c.correction, owed);
            EXPECT_TRUE(button == -1.0f || button == 0.0f || button == 1.0f) << "only what a thumb can hold";
            sum += button;
        }
        EXPECT_NEAR(sum / kFrames, c.average, 0.01f);
    }
}

class RoadDodgeWorld : public RoadBikeWorld {
protected:
    // A box of a car's size standing on the flat road, moving (dynamic) or part of the road.
    void carAt(glm::vec3 at, bool moving) {
        engine::World::BuildScope scope(world);
        engine::GameObject& car = world.createObject("car");
        car.transform().setPosition(at);
        car.addComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.0f};
        if (moving) car.addComponent<engine::RigidBody>().setMass(1000.0f);
    }
    float pick(float current) {
        step();  // the bodies are built at the first step
        return RoadDodge::pickLane(physics, nullptr, kFrom, kToward, current);
    }
    static constexpr glm::vec3 kFrom{0.0f, 0.0f, 500.0f};
    static constexpr glm::vec3 kToward{0.0f, 0.0f, 540.0f};
};

TEST_F(RoadDodgeWorld, TheMiddleWhileItIsClear) {
    EXPECT_EQ(pick(2.5f), 0.0f) << "a rider on a side comes back to the middle";
}

TEST_F(RoadDodgeWorld, ACarOnTheMiddleIsPassedOnTheSideAlreadyRidden) {
    carAt({0.0f, 0.7f, 520.0f}, true);
    EXPECT_EQ(pick(2.5f), 2.5f);
    EXPECT_EQ(pick(0.0f), -2.5f) << "from the middle, the first side that is free";
}

TEST_F(RoadDodgeWorld, ARiderPassesBetweenCarsOnTheSides) {
    // As the traffic's lanes and the obstacles' lines lie, 2.5 m and more from the middle.
    carAt({-2.5f, 0.7f, 520.0f}, true);
    carAt({5.0f, 0.7f, 530.0f}, true);
    EXPECT_EQ(pick(-2.5f), 0.0f);
}

TEST_F(RoadDodgeWorld, ABodyBeyondThePointAimedAtIsSeen) {
    // An obstacle coming the other way closes at 60 m/s and more: the corridors look down the
    // whole range, not only as far as the point 40 m ahead.
    carAt({0.0f, 0.7f, 580.0f}, true);
    EXPECT_EQ(pick(0.0f), -2.5f);
}

TEST_F(RoadDodgeWorld, StaticFurnitureIsNotPassed) {
    carAt({0.0f, 0.7f, 520.0f}, false);  // a wall, a kerb, a line: the road's own
    EXPECT_EQ(pick(0.0f), 0.0f);
}

TEST_F(RoadDodgeWorld, WithEveryLaneBlockedTheFarthestWins) {
    carAt({0.0f, 0.7f, 515.0f}, true);
    carAt({-2.5f, 0.7f, 520.0f}, true);
    carAt({2.5f, 0.7f, 535.0f}, true);
    EXPECT_EQ(pick(0.0f), 2.5f);
}

}  // namespace
}  // namespace game::test
