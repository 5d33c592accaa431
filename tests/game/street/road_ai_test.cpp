// The street race's bot steering on the flat rig: the steering styles and their clamp, the
// rules that move a bot on to its next target point, the return to the road after a crash,
// the stuck check and its recovery table, which chain the bots use, and a bot riding a
// winding row of points at full throttle.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/street/road_ai_world.h"

namespace game::test {
namespace {

using AI = CarDriverAIRoadRace;

TEST(RoadAiSteering, StylesAndTheirLimit) {
    struct Case {
        int style;
        float angle;
        float steer;
        const char* why;
    };
    const Case cases[] = {
        {0, 0.0f, -1.0f, "exactly on course style 0 still steers, to the left"},
        {0, 0.01f, 1.0f, "any angle to the right is full right"},
        {0, -120.0f, -1.0f, "left is full left"},
        {0, 180.0f, 1.0f, "a point straight behind counts as right"},
        {1, 3.0f, 0.0f, "the dead band includes its edge"},
        {1, -3.0f, 0.0f, "on both sides"},
        {1, 3.01f, 1.0f, "outside it the 1.5 asked for is held to full lock"},
        {1, -90.0f, -1.0f, "and to full lock left"},
    };
    AI ai;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ai.styleSteer = c.style;
        EXPECT_EQ(ai.steerTurnAmount(c.angle, 45.0f), c.steer);
    }
}

TEST(RoadAiSteering, TheStylesLockIsHeldInProportionNearTheLine) {
    struct Case {
        float intent, lead, steer;
        const char* why;
    };
    const Case cases[] = {
        {1.0f, 20.0f, 1.0f, "far off the line the style's full lock stands"},
        {1.0f, AI::kFullLockAngle, 1.0f, "from the full-lock angle on"},
        {1.0f, AI::kFullLockAngle / 2.0f, 0.5f, "half way to it, half the lock: no swinging lock to lock"},
        {-1.0f, -AI::kFullLockAngle / 4.0f, -0.25f, "to the left alike"},
        {1.0f, -2.0f, 0.0f, "a lead past the line (already swinging onto it) lets go"},
        {-1.0f, 0.0f, 0.0f, "style 0's left on a dead-ahead point holds nothing"},
        {0.0f, 2.0f, 0.0f, "style 1's dead band stays straight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FLOAT_EQ(AI::holdNearLine(c.intent, c.lead), c.steer);
    }
}

TEST(RoadAiSteering, TheSignedAngleIsPositiveToTheRight) {
    struct Case {
        glm::vec3 forward, toTarget;
        float degrees;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 10}, 0.0f, "dead ahead"},
        {{0, 0, 1}, {5, 0, 0}, 90.0f, "+x is a rider's right when facing +z"},
        {{0, 0, 1}, {-5, 0, 0}, -90.0f, "and -x the left"},
        {{0, 0, 1}, {0, 0, -3}, 180.0f, "straight behind is +180, not -180"},
        {{1, 0, 0}, {0, 0, -4}, 90.0f, "facing +x, -z is to the right"},
        {{0, 0, 1}, {1, 50, 1}, 45.0f, "height does not count: the angle is about the up axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(AI::signedAngleAboutUp(c.forward, c.toTarget), c.degrees, 1e-3f);
    }
}

class RoadAiTest : public RoadAiWorld {};

// A standing bot set `distance` short of its target point at `speed`: one frame decides.
TEST_F(RoadAiTest, TheTargetAdvancesOnlyWhenPassingNearAtSpeed) {
    struct Case {
        int index;
        float distance;
        float speed;
        bool crashed;
        int indexAfter;
        const char* why;
    };
    const Case cases[] = {
        {0, 10.0f, 31.0f, false, 1, "inside 15, outside 5, faster than 30: on to the next point"},
        {0, 10.0f, 30.0f, false, 0, "30 itself is not fast enough"},
        {0, 15.0f, 60.0f, false, 1, "15 itself is near enough"},
        {1, 15.1f, 60.0f, false, 1, "just beyond 15 the bot steers toward the point"},
        {0, 4.9f, 60.0f, false, 0, "within 5 of the point nothing advances"},
        {54, 10.0f, 60.0f, false, 55, "point 55 is the last that becomes a target"},
        {55, 10.0f, 60.0f, false, 55, "and it stays the target after that"},
        // Last: clearing `crash` afterwards would count as being set upright again.
        {7, 10.0f, 60.0f, true, 7, "a crashed bot keeps its target"},
    };
    targetsRoadRace& chain = addStraightChain(0.0f, 100.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);  // before the start: the AI takes the chain
    bot.gameOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ai.indexPointTarget = c.index;
        ai.SetTargetPosition(pointAt(chain, c.index));
        place(bot, pointAt(chain, c.index) - glm::vec3(0.0f, 0.0f, c.distance));
        bot.speed = c.speed;
        bot.crash = c.crashed;
        bot.steerAmount = 0.5f;
        world.runFrame(0.025);
        EXPECT_EQ(ai.GetIndexPointTarget(), c.indexAfter);
        EXPECT_EQ(ai.targetPosition, pointAt(chain, c.indexAfter)) << "the target is the indexed point";
        if (c.distance <= AI::kAimDistance) {
            EXPECT_EQ(bot.steerAmount, 0.0f) << "near a point the bot rides straight at it";
        } else {
            EXPECT_NE(bot.steerAmount, 0.5f) << "far from it the bot steers";
        }
    }
    EXPECT_TRUE(logged("target 1-> bot bike"));
}

TEST_F(RoadAiTest, ASlowBotRidesThroughItsPointAndTurnsBackToIt) {
    targetsRoadRace& chain = addStraightChain(40.0f, 50.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    ai.styleSteer = 1;
    world.runFrame(0.025);
    ai.styleSteer = 1;  // the draw happens before the first frame
    bot.gameOn = true;
    bot.speed = 20.0f;
    const float point0 = pointAt(chain, 0).z;
    // Along the straight at 20, from 30 before the point to 30 past it.
    bool straightNearIt = true;
    for (float z = point0 - 30.0f; z <= point0 + 30.0f; z += 1.0f) {
        place(bot, {0.0f, kRootHeight, z});
        world.runFrame(0.025);
        ASSERT_EQ(ai.GetIndexPointTarget(), 0) << "never faster than 30, so never advanced";
        if (std::abs(z - point0) <= AI::kAimDistance) straightNearIt = straightNearIt && bot.steerAmount == 0.0f;
    }
    EXPECT_TRUE(straightNearIt);
    EXPECT_NEAR(std::abs(ai.angleToDirDebug), 180.0f, 1e-3f) << "30 past it, the point lies behind";
    EXPECT_EQ(std::abs(bot.steerAmount), 1.0f) << "and the bot turns back toward it at full lock";
}

// Without this a bot that swept by wider than 15 at speed would circle its point for ever.
TEST_F(RoadAiTest, AFastBotThatSweptWideOfItsPointMovesOn) {
    struct Case {
        glm::vec3 offset;  // from point 3; the road runs along +z
        float speed;
        int indexAfter;
        const char* why;
    };
    const Case cases[] = {
        {{20.0f, 0.0f, 1.0f}, 60.0f, 4, "past the point's line, 20 to the side, fast: on"},
        {{20.0f, 0.0f, 1.0f}, 30.0f, 3, "as slow as 30 it turns back for the point"},
        {{20.0f, 0.0f, -1.0f}, 60.0f, 3, "still short of the line: keep aiming at it"},
    };
    targetsRoadRace& chain = addStraightChain(0.0f, 100.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    bot.gameOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ai.indexPointTarget = 3;
        ai.SetTargetPosition(pointAt(chain, 3));
        place(bot, pointAt(chain, 3) + c.offset);
        bot.speed = c.speed;
        world.runFrame(0.025);
        EXPECT_EQ(ai.GetIndexPointTarget(), c.indexAfter);
    }
}

// A bot fast enough to move on looks past its point: the goal slides from the point toward the
// next one by as much as the bot is nearer than the aim distance plus the gap between them.
TEST_F(RoadAiTest, AFastBotLooksPastItsPointIntoTheBend) {
    struct Case {
        float distance;  // short of point 1, on the straight toward it
        float speed;
        float slide;     // of the way from point 1 to point 2 that the goal lies
        const char* why;
    };
    const Case cases[] = {
        {70.0f, 60.0f, 0.0f, "farther than 15 plus the gap: the point itself"},
        {40.0f, 60.0f, 0.5f, "25 nearer than that, of a gap of 50: halfway to the next point"},
        {20.0f, 60.0f, 0.9f, "nearer still: almost at the next point"},
        {40.0f, 20.0f, 0.0f, "a slow bot, which keeps its point, steers for the point"},
    };
    // Point 1 straight ahead, point 2 50 m on, turned off to the right: a bend.
    const std::vector<glm::vec3> at{{0.0f, kRootHeight, 0.0f}, {0.0f, kRootHeight, 100.0f}, {30.0f, kRootHeight, 140.0f}};
    targetsRoadRace& chain = addChain(at);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    bot.gameOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ai.indexPointTarget = 1;
        ai.SetTargetPosition(pointAt(chain, 1));
        const glm::vec3 from = pointAt(chain, 1) - glm::vec3(0.0f, 0.0f, c.distance);
        place(bot, from);
        bot.speed = c.speed;
        world.runFrame(0.025);
        ASSERT_EQ(ai.GetIndexPointTarget(), 1);
        const glm::vec3 goal = glm::mix(pointAt(chain, 1), pointAt(chain, 2), c.slide);
        EXPECT_NEAR(ai.angleToDirDebug, AI::signedAngleAboutUp({0.0f, 0.0f, 1.0f}, goal - from), 0.01f);
    }
}

// Ours: a bot lifts off the throttle while it is faster than a bend just ahead allows
// (sqrt(kBendGrip × radius)); on a straight, slow enough, or with the bend still beyond the
// points it looks at, it stays flat out.
TEST_F(RoadAiTest, ABotLiftsBeforeABendItIsTooFastFor) {
    struct Case {
        int bendFrom;      // the first point where the chain turns
        float degrees;     // turned at each point from there (40 m apart)
        float metresPerSecond;
        bool lifts;
        const char* why;
    };
    // 14 degrees every 40 m is a radius of about 164 m, which holds about 36 m/s.
    const Case cases[] = {
        {1, 0.0f, 45.0f, false, "a straight: flat out at any speed"},
        {2, 14.0f, 45.0f, true, "the tightest bend ahead at 45 m/s: it lifts"},
        {2, 14.0f, 30.0f, false, "slow enough for the bend: flat out"},
        {2, 6.0f, 45.0f, false, "a wide bend (about 380 m) holds 45 m/s"},
        {4, 14.0f, 45.0f, true, "the last point it looks at turns"},
        {5, 14.0f, 45.0f, false, "the bend lies beyond the points it looks at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<glm::vec3> at{{0.0f, kRootHeight, 0.0f}};
        float heading = 0.0f;
        for (int i = 1; i < 10; ++i) {
            if (i > c.bendFrom) heading += glm::radians(c.degrees);
            at.push_back(at.back() + 40.0f * glm::vec3(std::sin(heading), 0.0f, std::cos(heading)));
        }
        targetsRoadRace& chain = addChain(at);
        BikeControl& bot = ridingBot();
        AI& ai = addAi(bot);
        world.runFrame(0.025);
        bot.gameOn = true;
        ai.indexPointTarget = 1;
        ai.SetTargetPosition(pointAt(chain, 1));
        place(bot, pointAt(chain, 1) - glm::vec3(0.0f, 0.0f, 30.0f));
        bot.physicsBody->setVelocity({0.0f, 0.0f, c.metresPerSecond});
        world.runFrame(0.025);
        ASSERT_EQ(ai.GetIndexPointTarget(), 1);
        EXPECT_EQ(bot.accelFwd, c.lifts ? 0.0f : 1.0f);
        // The next case's chain and bot in place of these (the first chain made is the one used).
        world.destroy(engine::ObjectHandle(chain.gameObject()));
        world.destroy(engine::ObjectHandle(bot.gameObject()));
        world.runFrame(0.025);
        ASSERT_EQ(targetsRoadRace::instance.get(), nullptr);
    }
}

TEST_F(RoadAiTest, BeforeTheStartTheSteeringIsLeftAlone) {
    addStraightChain(100.0f, 50.0f);
    BikeControl& bot = standingBot();
    addAi(bot);
    place(bot, {30.0f, kRootHeight, 0.0f});  // the point lies ahead and to the left
    bot.steerAmount = 0.25f;
    for (int i = 0; i < 40; ++i) world.runFrame(0.025);
    EXPECT_EQ(bot.steerAmount, 0.25f);
    bot.gameOn = true;
    world.runFrame(0.025);
    EXPECT_LT(bot.steerAmount, 0.0f) << "once the race is on it steers left, toward the point";
}

TEST_F(RoadAiTest, ACrashedBotIsPutBackAtThePointBeforeItsTarget) {
    std::vector<glm::vec3> at;
    for (int i = 0; i < 8; ++i) at.push_back({3.0f * static_cast<float>(i), kRootHeight, 40.0f * static_cast<float>(i)});
    targetsRoadRace& chain = addChain(at, 30.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    bot.gameOn = true;
    bot.speed = 40.0f;

    // Crashed before it ever advanced: there is no point before point 0.
    const glm::vec3 wreck{-30.0f, kRootHeight, -20.0f};  // short of point 0
    place(bot, wreck, -100.0f);
    bot.crash = true;
    world.runFrame(0.025);
    bot.crash = false;  // as the rider animation does when it sets the bot upright
    world.runFrame(0.025);
    EXPECT_TRUE(logged("AI respawnAfterCrash point ke 0"));
    EXPECT_TRUE(logged("AI ERROR SPAWN"));
    EXPECT_NEAR(glm::distance(bot.transform().position(), wreck), 0.0f, 1e-3f) << "not moved";
    EXPECT_EQ(ai.GetIndexPointTarget(), 0);

    // Crashed on the way to point 5: back at point 4, facing as it does, still after point 5.
    ai.indexPointTarget = 5;
    ai.SetTargetPosition(pointAt(chain, 5));
    place(bot, wreck, -100.0f);
    bot.crash = true;
    world.runFrame(0.025);
    EXPECT_NEAR(glm::distance(bot.transform().position(), wreck), 0.0f, 1e-3f) << "nothing moves while it lies";
    bot.crash = false;
    world.runFrame(0.025);
    EXPECT_TRUE(logged("AI respawnAfterCrash point ke 5"));
    EXPECT_NEAR(glm::distance(bot.transform().position(), pointAt(chain, 4)), 0.0f, 1e-3f);
    EXPECT_NEAR(headingOf(bot.transform()), 30.0f, 1e-2f);
    EXPECT_EQ(ai.GetIndexPointTarget(), 5);
    EXPECT_EQ(ai.targetPosition, pointAt(chain, 5));
    EXPECT_EQ(ai.NexttargetPosition, pointAt(chain, 6));
}

TEST_F(RoadAiTest, TheRecoveryTableByCheckpointCount) {
    struct Case {
        int checkpoints;
        int placedAt;
        bool rotationTaken;
        const char* log;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, false, "AI RESTART", "no checkpoint yet: back to the start of the chain"},
        {1, 1, true, "AI RESPAWN 1", "the first checkpoint's point"},
        {2, 9, true, "AI RESPAWN 2", ""},
        {3, 24, true, "AI RESPAWN 3", ""},
        {4, 41, false, "AI RESPAWN 4", "point 41 keeps the bot's own heading"},
        {5, 41, false, "AI RESPAWN 4", "past the last checkpoint it is still the last one passed"},
        {6, 41, false, "AI RESPAWN 4", "not back to point 0"},
    };
    std::vector<glm::vec3> at;
    for (int i = 0; i < 56; ++i) at.push_back({0.5f * static_cast<float>(i), kRootHeight, 30.0f * static_cast<float>(i)});
    targetsRoadRace& chain = addChain(at, 15.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    const glm::vec3 stuck{-20.0f, kRootHeight, 333.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.checkpoints) + " checkpoints: " + c.why);
        engine::Log::instance().startCapture();
        place(bot, stuck, -60.0f);
        bot.physicsBody->setVelocity({0.0f, 0.0f, 0.0f});
        ai.indexPointTarget = 33;
        bot.last_point_target = c.checkpoints;
        ai.respawn();
        EXPECT_TRUE(logged(c.log));
        EXPECT_NEAR(glm::distance(bot.transform().position(), pointAt(chain, c.placedAt)), 0.0f, 1e-3f);
        EXPECT_NEAR(headingOf(bot.transform()), c.rotationTaken ? 15.0f : -60.0f, 1e-2f);
        EXPECT_EQ(ai.targetPosition, pointAt(chain, c.placedAt + 1));
        EXPECT_EQ(ai.GetIndexPointTarget(), c.placedAt + 1) << "index and target stay in step";
    }
}

// A bot that stuck lying on its back or its side (flipped over an obstacle below the speed
// at which its rider is thrown) and is put back on its own heading lands on its wheels.
TEST_F(RoadAiTest, ARecoveryOnItsOwnHeadingSetsTheBotUpright) {
    struct Case {
        int checkpoints;
        glm::vec3 lying;  // Euler degrees of the stuck bot
        const char* why;
    };
    const Case cases[] = {
        {4, {0.0f, -60.0f, 180.0f}, "on its back at point 41"},
        {0, {0.0f, -60.0f, 90.0f}, "on its side, restarted at point 0"},
        {4, {40.0f, -60.0f, 0.0f}, "nose up against a wall"},
    };
    std::vector<glm::vec3> at;
    for (int i = 0; i < 56; ++i) at.push_back({0.0f, kRootHeight, 30.0f * static_cast<float>(i)});
    addChain(at, 15.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bot.physicsBody->setPosition({-20.0f, kRootHeight, 333.0f});
        bot.physicsBody->setRotation(engine::Transform::fromEuler(c.lying));
        bot.last_point_target = c.checkpoints;
        ai.respawn();
        EXPECT_NEAR(bot.transform().up().y, 1.0f, 1e-4f) << "on its wheels";
        EXPECT_NEAR(headingOf(bot.transform()), -60.0f, 1e-2f) << "its own heading";
    }
}

TEST_F(RoadAiTest, AfterARecoveryTheTargetsFollowInOrder) {
    targetsRoadRace& chain = addStraightChain(0.0f, 30.0f);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    bot.gameOn = true;
    ai.indexPointTarget = 30;  // far ahead of where the recovery puts it
    bot.last_point_target = 1;
    ai.respawn();
    ASSERT_EQ(ai.GetIndexPointTarget(), 2);
    // Passing point 2 fast moves it on to point 3, not to point 31.
    bot.speed = 60.0f;
    place(bot, pointAt(chain, 2) - glm::vec3(0.0f, 0.0f, 10.0f));
    world.runFrame(0.025);
    EXPECT_EQ(ai.GetIndexPointTarget(), 3);
    EXPECT_EQ(ai.targetPosition, pointAt(chain, 3));
}

TEST_F(RoadAiTest, AMissingRecoveryPointRestartsAtTheFirst) {
    targetsRoadRace& chain = addStraightChain(0.0f, 30.0f);
    chain.pointTargets[9] = engine::ObjectHandle();
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    place(bot, {5.0f, kRootHeight, 500.0f});
    bot.last_point_target = 2;
    ai.respawn();
    EXPECT_TRUE(logged("AI RESTART"));
    EXPECT_NEAR(glm::distance(bot.transform().position(), pointAt(chain, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(ai.GetIndexPointTarget(), 1);
}

TEST_F(RoadAiTest, TheStuckCheckRunsEveryFifteenSecondsWhileTheBotRaces) {
    struct Case {
        bool gameOn, finished, crashed;
        float speed;
        bool recovered;
        const char* why;
    };
    const Case cases[] = {
        {true, false, false, 4.9f, true, "racing and below 5: put back"},
        {true, false, false, 5.0f, false, "5 is not stuck"},
        {false, false, false, 0.0f, false, "before the start it waits on the line"},
        {true, true, false, 0.0f, false, "a finished bot is left where it stopped"},
        {true, false, true, 0.0f, false, "a crashed one is the rider animation's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        targetsRoadRace& chain = addStraightChain(0.0f, 30.0f);
        BikeControl& bot = standingBot();
        addAi(bot);
        bot.last_point_target = 2;
        bot.gameOn = c.gameOn;
        bot.meFinish = c.finished;
        bot.crash = c.crashed;
        bot.speed = c.speed;
        const glm::vec3 stuck{-9.0f, kRootHeight, 77.0f};
        place(bot, stuck);
        world.runFrame(0.025);  // the first check comes with the first frame
        const bool moved = glm::distance(bot.transform().position(), stuck) > 1.0f;
        EXPECT_EQ(moved, c.recovered);
        EXPECT_EQ(logged("AI RESPAWN 2"), c.recovered);
        if (c.recovered) {
            EXPECT_NEAR(glm::distance(bot.transform().position(), pointAt(chain, 9)), 0.0f, 1e-3f);
            // Stuck again at once: the next check is 15 s after the first.
            place(bot, stuck);
            runFor(14.5);
            EXPECT_NEAR(glm::distance(bot.transform().position(), stuck), 0.0f, 1e-3f) << "no check before 15 s";
            runFor(1.0);
            EXPECT_NEAR(glm::distance(bot.transform().position(), pointAt(chain, 9)), 0.0f, 1e-3f);
        }
        world.destroy(engine::ObjectHandle(bot.gameObject()));
        world.destroy(engine::ObjectHandle(chain.gameObject()));
        world.runFrame(0.025);
        engine::Log::instance().startCapture();
    }
}

TEST_F(RoadAiTest, TheFirstChainCreatedIsTheOneEveryBotUses) {
    targetsRoadRace& first = addStraightChain(0.0f, 30.0f);
    targetsRoadRace& second = addChain({{50.0f, kRootHeight, 0.0f}}, 0.0f, "second chain");
    EXPECT_EQ(targetsRoadRace::instance.get(), &first);
    BikeControl& bot = standingBot();
    AI& ai = addAi(bot);
    world.runFrame(0.025);
    ASSERT_NE(ai.pointTargets, nullptr);
    EXPECT_EQ(ai.pointTargets, &first.GetPointTargets());
    EXPECT_NE(ai.pointTargets, &second.GetPointTargets());
    EXPECT_EQ(ai.targetPosition, pointAt(first, 0));
    EXPECT_TRUE(logged("Start done"));
}

// The whole loop on real physics: full throttle from the bot rules, the AI's steering through
// the controller's touch input, along a winding row of points.
TEST_F(RoadAiTest, ABotRidesAWindingRowOfPointsAtFullThrottle) {
    auto road = [](float z) { return glm::vec3(25.0f * std::sin(z / 160.0f), kRootHeight, z); };
    std::vector<glm::vec3> at;
    for (int i = 0; i < 56; ++i) at.push_back(road(30.0f + 40.0f * static_cast<float>(i)));
    addChain(at);
    for (int style = 0; style <= 1; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        BikeControl& bot = templateBot({0.0f, 0.5f, 0.0f});
        AI& ai = addAi(bot);
        world.runFrame(0.025);
        ai.styleSteer = style;
        bot.gameOn = true;
        float worstOffRoad = 0.0f;
        for (int frame = 0; frame < 40 * 90 && ai.GetIndexPointTarget() < 55; ++frame) {
            world.runFrame(0.025);
            const glm::vec3 p = bot.transform().position();
            worstOffRoad = std::max(worstOffRoad, std::abs(p.x - road(p.z).x));
        }
        EXPECT_EQ(ai.GetIndexPointTarget(), 55) << "every point passed within 90 s";
        EXPECT_LT(worstOffRoad, 6.0f) << "the bot kept to the row";
        EXPECT_FALSE(logged("respawn")) << "it never stood still";
        world.destroy(engine::ObjectHandle(bot.gameObject()));
        world.runFrame(0.025);
    }
}

// Three bots side by side over 20 seeds (each seed draws the bots' steering styles): they
// share the road, may touch, crash or sweep wide of a point, and every one still reaches
// the last point, on its own or after being put back.
class ThreeBotRace : public RoadAiWorld {
protected:
    struct Result {
        std::array<int, 3> lastIndex{};
        int frames = 0;
    };
    static glm::vec3 road(float z) { return {25.0f * std::sin(z / 160.0f), kRootHeight, z}; }
    Result ride(std::uint64_t seed) {
        world.random().reseed(seed);
        std::vector<glm::vec3> at;
        for (int i = 0; i < 56; ++i) at.push_back(road(30.0f + 40.0f * static_cast<float>(i)));
        targetsRoadRace& chain = addChain(at);
        std::array<BikeControl*, 3> bots{};
        std::array<AI*, 3> ais{};
        for (int b = 0; b < 3; ++b) {
            bots[b] = &templateBot({-3.0f + 3.0f * static_cast<float>(b), 0.5f, 0.0f});
            ais[b] = &addAi(*bots[b]);
        }
        world.runFrame(0.025);
        for (BikeControl* bot : bots) bot->gameOn = true;
        Result result;
        const auto allThere = [&] {
            for (AI* ai : ais) {
                if (ai->GetIndexPointTarget() < 55) return false;
            }
            return true;
        };
        for (; result.frames < 40 * 180 && !allThere(); ++result.frames) {
            world.runFrame(0.025);
        }
        for (int b = 0; b < 3; ++b) {
            result.lastIndex[b] = ais[b]->GetIndexPointTarget();
            world.destroy(engine::ObjectHandle(bots[b]->gameObject()));
        }
        world.destroy(engine::ObjectHandle(chain.gameObject()));
        world.runFrame(0.025);
        return result;
    }
};

TEST_F(ThreeBotRace, EveryBotReachesTheLastPointInTwentySeeds) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Result result = ride(seed);
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(result.lastIndex[b], 55) << "bot " << b << " within 180 s";
        }
    }
}

}  // namespace
}  // namespace game::test
