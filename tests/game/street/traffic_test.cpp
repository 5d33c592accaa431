// The road's traffic and its sensors: the proximity sensor's decisions and trigger volumes, the
// simple steering aid, the traffic car and its route driver, the straight-driving obstacle and
// the disturbance spawner, each in a real engine world with Bullet physics.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/race/bike_control.h"
#include "game/street/car_driver.h"
#include "game/street/car_driver_ai.h"
#include "game/street/car_move.h"
#include "game/street/car_waypoint_driver.h"
#include "game/street/gangguan_jalan.h"
#include "game/street/sensor.h"
#include "game/street/steer_limit.h"
#include "game/street/traffic_reach.h"
#include "tests/game/race/bike_world.h"
#include "tests/support/physics_scene.h"

namespace game::test {
namespace {

using engine::test::PhysicsScene;

// ---- the sensor's decision -------------------------------------------------------------

struct DecisionCase {
    const char* why;
    bool front, back, right, left;  // free
    const char* decision;
};
void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.why; }

class SensorDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SensorDecisionTest, OnlyABlockedFrontWithAFreeBackSwerves) {
    const DecisionCase& c = GetParam();
    EXPECT_EQ(sensorDecision(c.front, c.back, c.right, c.left), c.decision);
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, SensorDecisionTest,
    ::testing::Values(
        DecisionCase{"all free: straight on", true, true, true, true, "lurus"},
        DecisionCase{"a free front never swerves, whatever the sides", true, true, false, false, "lurus"},
        DecisionCase{"boxed in front and back: straight on", false, false, true, true, "lurus"},
        DecisionCase{"front blocked, rest free: right first", false, true, true, true, "kanan"},
        DecisionCase{"front and right blocked: left", false, true, false, true, "kiri"},
        DecisionCase{"all but the back blocked: stop", false, true, false, false, "stop"}));

// A vehicle with its four sensor volumes, their free flags set by hand or by triggers.
struct SensedVehicle {
    sensor* decider = nullptr;
    sensorDepan* front = nullptr;
    sensorBelakang* back = nullptr;
    sensorKanan* right = nullptr;
    sensorKiri* left = nullptr;
};
// With `volumes` the sides are trigger boxes; without, only their flags.
SensedVehicle addSensors(engine::World& world, engine::GameObject& vehicle, bool volumes = true) {
    SensedVehicle v;
    engine::World::BuildScope scope(world);
    auto side = [&](const char* name, glm::vec3 at) -> engine::GameObject& {
        engine::GameObject& object = world.createObject(name, &vehicle);
        object.transform().setLocalPosition(at);
        if (volumes) {
            auto& box = object.addComponent<engine::BoxCollider>();
            box.size = glm::vec3(2.0f);
            box.isTrigger = true;
        }
        return object;
    };
    v.front = &side("depan", {0.0f, 0.0f, 4.0f}).addComponent<sensorDepan>();
    v.back = &side("belakang", {0.0f, 0.0f, -4.0f}).addComponent<sensorBelakang>();
    v.right = &side("kanan", {4.0f, 0.0f, 0.0f}).addComponent<sensorKanan>();
    v.left = &side("kiri", {-4.0f, 0.0f, 0.0f}).addComponent<sensorKiri>();
    v.decider = &vehicle.addComponent<sensor>();
    return v;
}

class SensorVolumeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::instance().startCapture(); }
    void TearDown() override { engine::Log::instance().stopCapture(); }
    PhysicsScene scene;
};

// The sides are found among the vehicle's children, and the volumes follow what is inside
// them. A collider leaving frees the side even with another inside, but that other's stay in
// the same step blocks it again, so the side reads blocked until the last one is out.
TEST_F(SensorVolumeTest, AVolumeIsBlockedWhileAnyColliderIsInside) {
    engine::GameObject& car = scene.world.createObject("car");
    car.transform().setPosition({0.0f, 1.0f, 0.0f});
    const SensedVehicle v = addSensors(scene.world, car);
    ASSERT_EQ(v.decider->depan.get(), v.front);
    ASSERT_EQ(v.decider->kiri.get(), v.left);
    scene.step();
    EXPECT_EQ(v.decider->Arah(), "lurus");

    engine::RigidBody& first = scene.addBox({0.0f, 1.0f, 4.0f}, glm::vec3(0.5f));
    engine::RigidBody& second = scene.addBox({0.5f, 1.0f, 4.5f}, glm::vec3(0.5f));
    for (engine::RigidBody* body : {&first, &second}) body->setUseGravity(false);
    scene.step();
    EXPECT_FALSE(v.front->isFree());
    EXPECT_EQ(v.decider->Arah(), "kanan");
    EXPECT_EQ(v.decider->arah, "kanan");

    first.setPosition({0.0f, 1.0f, 30.0f});
    scene.step();
    EXPECT_TRUE(engine::Log::instance().capturedContains("OnTriggerExit"));
    EXPECT_FALSE(v.front->isFree()) << "the other box still stays inside";
    second.setPosition({0.0f, 1.0f, -30.0f});
    scene.step();
    EXPECT_TRUE(v.front->isFree());
    EXPECT_EQ(v.decider->Arah(), "lurus");
}

// ---- the simple steering aid -----------------------------------------------------------

struct SteeringCase {
    const char* why;
    float distance, angle;
    const char* arah;
    float steering;
};
void PrintTo(const SteeringCase& c, std::ostream* out) { *out << c.why; }

class SteeringAidTest : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(SteeringAidTest, SteersByTheAngleAndTheSensorOverrides) {
    const SteeringCase& c = GetParam();
    EXPECT_EQ(CarDriverAI::steeringFor(c.distance, c.angle, c.arah), c.steering);
}

INSTANTIATE_TEST_SUITE_P(
    Steering, SteeringAidTest,
    ::testing::Values(
        SteeringCase{"far, goal to the right", 40.0f, 10.0f, "lurus", 1.0f},
        SteeringCase{"far, goal to the left", 40.0f, -10.0f, "lurus", -1.0f},
        SteeringCase{"within the dead angle: straight", 40.0f, 4.0f, "lurus", 0.0f},
        SteeringCase{"15 away is near: straight however it points", 15.0f, 60.0f, "lurus", 0.0f},
        SteeringCase{"near, but the sensor says left", 10.0f, 0.0f, "kiri", -9.0f},
        SteeringCase{"the sensor's right beats a goal to the left", 40.0f, -30.0f, "kanan", 9.0f},
        SteeringCase{"stop is taken as left", 40.0f, 30.0f, "stop", -9.0f}));

class SteeringAidOnABikeTest : public BikeWorld {};

// The swerve of 9 asks for nine times full lock; the motorcycle is only ever asked for full lock.
TEST_F(SteeringAidOnABikeTest, TheSwerveIsHeldInsideTheSteeringLimit) {
    addFlatFloor(-50.0f, 50.0f, -50.0f, 50.0f);
    BikeControl& bike = buildBike(true);
    const SensedVehicle v = addSensors(world, bike.gameObject(), false);
    engine::GameObject& goal = world.createObject("goal");
    goal.setTag("Finish");
    goal.transform().setPosition({-30.0f, 0.0f, 30.0f});
    auto& aid = bike.gameObject().addComponent<CarDriverAI>();
    EXPECT_EQ(aid.targetPositionTranform.get(), &goal) << "the only Finish object is drawn";
    EXPECT_TRUE(logged("indexFinish 0"));
    world.runFrame(0.025);
    EXPECT_EQ(bike.steerAmount, -1.0f) << "the goal is ahead to the left";
    v.front->Free = false;
    world.runFrame(0.025);
    EXPECT_EQ(bike.steerAmount, kSteerAmountLimit) << "swerving right, at full lock and no more";
    v.right->Free = false;
    v.left->Free = false;
    world.runFrame(0.025);
    EXPECT_EQ(bike.steerAmount, -kSteerAmountLimit);
}

// ---- the traffic car -------------------------------------------------------------------

class TrafficCarTest : public ::testing::Test {
protected:
    void SetUp() override { scene.addFloor(0.0f, "plane"); }
    CarDriver& addCar(glm::vec3 at, float yaw = 0.0f) {
        engine::World::BuildScope scope(scene.world);
        engine::GameObject& object = scene.world.createObject("traffic car");
        object.transform().setPosition(at);
        object.transform().setEulerAngles({0.0f, yaw, 0.0f});
        object.addComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        auto& body = object.addComponent<engine::RigidBody>();
        body.setMass(1200.0f);
        body.setFrozenRotation({true, false, true});
        return object.addComponent<CarDriver>();
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 40.0f)); ++i) scene.world.runFrame(0.025);
    }
    PhysicsScene scene;
};

TEST_F(TrafficCarTest, WithoutInputsItStaysWhereItIs) {
    CarDriver& car = addCar({3.0f, 0.75f, 5.0f});
    run(3.0f);
    EXPECT_EQ(car.speed, 0.0f);
    EXPECT_NEAR(car.transform().position().x, 3.0f, 0.01f);
    EXPECT_NEAR(car.transform().position().z, 5.0f, 0.01f);
    EXPECT_LT(glm::length(car.carBody->velocity()), 0.05f);
}

// Full throttle for 1 s reaches 30 along the heading; a right turn input turns it right, at
// most 300 degrees per second slowed to 75 % near top speed.
TEST_F(TrafficCarTest, ItDrivesAlongItsHeadingAndTurnsTheWayItIsTold) {
    CarDriver& car = addCar({0.0f, 0.75f, -80.0f});
    car.SetInputs(1.0f, 0.0f);
    run(1.0f);
    EXPECT_NEAR(car.speed, 30.0f, 0.01f);
    EXPECT_NEAR(car.transform().position().z, -80.0f + 15.0f, 1.5f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.05f);
    car.SetInputs(0.0f, 1.0f);
    run(0.2f);
    const float heading = car.transform().eulerAngles().y;
    EXPECT_GT(heading, 1.0f);
    EXPECT_LT(heading, 90.0f) << "turned right, not left (which reads near 360)";
}

// Reversing mirrors the turn it applies; the input itself stays as it was set. Negating the
// stored input every frame would flip the turn back and forth.
TEST_F(TrafficCarTest, ReversingMirrorsTheTurnWithoutFlippingTheInput) {
    CarDriver& car = addCar({0.0f, 0.75f, 0.0f});
    car.SetInputs(-1.0f, 1.0f);
    run(0.5f);  // braking from rest is reversing
    ASSERT_LT(car.speed, 0.0f);
    float last = car.turnSpeed;
    EXPECT_LT(last, 0.0f) << "a right turn while reversing swings the nose left";
    for (int frame = 0; frame < 10; ++frame) {
        scene.world.runFrame(0.025);
        EXPECT_EQ(car.turnAmount, 1.0f) << "frame " << frame;
        EXPECT_LE(car.turnSpeed, last) << "the turn keeps building one way, frame " << frame;
        last = car.turnSpeed;
    }
}

struct SpeedCase {
    const char* why;
    float startSpeed, forward;
    int frames;
    float speed;
};
void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.why; }

class TrafficCarSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(TrafficCarSpeedTest, SpeedRules) {
    const SpeedCase& c = GetParam();
    engine::World world;
    CarDriver& car = world.createObject("car").addComponent<CarDriver>();
    car.speed = c.startSpeed;
    car.SetInputs(c.forward, 0.0f);
    for (int i = 0; i < c.frames; ++i) car.stepSpeed(0.025f);
    EXPECT_NEAR(car.speed, c.speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, TrafficCarSpeedTest,
    ::testing::Values(
        SpeedCase{"braking while moving uses the brake rate", 20.0f, -1.0f, 4, 10.0f},
        SpeedCase{"below zero the reverse rate", 0.0f, -1.0f, 4, -3.0f},
        SpeedCase{"reverse stops at the reverse limit", 0.0f, -1.0f, 200, -50.0f},
        SpeedCase{"forward stops at the top speed", 60.0f, 1.0f, 40, 70.0f},
        SpeedCase{"coasting loses 10 a second", 5.0f, 0.0f, 20, 0.0f},
        SpeedCase{"coasting never turns into reversing: the residue stays", 0.1f, 0.0f, 10, 0.1f},
        SpeedCase{"coasting backwards comes up toward zero", -1.0f, 0.0f, 2, -0.5f}));

TEST_F(TrafficCarTest, ARouteDriverTakesTheCarRoundItsLoop) {
    CarDriver& car = addCar({0.0f, 0.75f, -40.0f});
    auto& route = car.gameObject().addComponent<CarWaypointDriver>();
    route.route = {{0.0f, 0.0f, 40.0f}, {40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, -40.0f}, {0.0f, 0.0f, -40.0f}};
    std::set<int> visited;
    int advances = 0;
    int last = 0;
    float farthest = 0.0f;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        scene.world.runFrame(0.025);
        if (route.currentPoint != last) ++advances, last = route.currentPoint;
        visited.insert(route.currentPoint);
        const glm::vec3 p = car.transform().position();
        // Distance outside the loop's rectangle.
        const float dx = std::max({0.0f - p.x, p.x - 40.0f, 0.0f});
        const float dz = std::max({-40.0f - p.z, p.z - 40.0f, 0.0f});
        farthest = std::max(farthest, std::hypot(dx, dz));
    }
    EXPECT_EQ(visited.size(), 4u);
    EXPECT_GE(advances, 8) << "at least twice round in a minute at 14";
    EXPECT_LT(farthest, 6.0f) << "it keeps close to its route, slowing for the corners";
    EXPECT_LE(car.speed, route.cruiseSpeed);
}

// A car whose turn puts it nose-first against a wall stays wedged there unless it backs out.
TEST_F(TrafficCarTest, AWedgedCarBacksOutAndGoesOn) {
    scene.addStaticBox({-5.0f, 1.0f, 8.0f}, {30.0f, 2.0f, 1.0f}, "wall");  // x from -20 to 10
    CarDriver& car = addCar({0.0f, 0.75f, 0.0f});
    auto& route = car.gameObject().addComponent<CarWaypointDriver>();
    route.loop = false;
    route.route = {{-25.0f, 0.0f, 25.0f}};
    bool backedOut = false;
    for (int frame = 0; frame < 40 * 60 && !route.finished; ++frame) {
        scene.world.runFrame(0.025);
        backedOut = backedOut || route.backOutLeft > 0.0f;
    }
    EXPECT_TRUE(backedOut) << "the wall did stop it";
    EXPECT_TRUE(route.finished) << "round the wall's end to the point";
}

TEST_F(TrafficCarTest, AnOpenRouteEndsWithTheCarStopped) {
    CarDriver& car = addCar({0.0f, 0.75f, 0.0f});
    auto& route = car.gameObject().addComponent<CarWaypointDriver>();
    route.loop = false;
    route.route = {{0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 50.0f}};
    run(10.0f);
    EXPECT_TRUE(route.finished);
    EXPECT_EQ(car.speed, 0.0f);
    EXPECT_NEAR(car.transform().position().z, 50.0f, route.reachDistance + 1.0f);
}

// ---- the straight-driving obstacle -----------------------------------------------------

struct ObstacleCase {
    const char* why;
    const char* touched;
    glm::vec3 at, size;  // a wall across the road, or a road piece level with it
    bool keepsDriving;
    bool removed;
};
constexpr glm::vec3 kWallAt{0.0f, 1.0f, 20.0f};
constexpr glm::vec3 kWall{6.0f, 2.0f, 1.0f};
void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.why; }

class ObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleTest, WhatItTouchesDecidesWhetherItDrivesOn) {
    const ObstacleCase& c = GetParam();
    PhysicsScene scene;
    scene.addFloor(0.0f, "road_0001");
    engine::RigidBody& obstacle = scene.addBox({0.0f, 0.6f, 0.0f}, {1.0f, 1.0f, 2.0f}, 200.0f, "obstacle");
    obstacle.setFrozenRotation({true, true, true});
    auto& mover = obstacle.gameObject().addComponent<carMove>();
    scene.addStaticBox(c.at, c.size, c.touched);
    const engine::ObjectHandle handle(obstacle.gameObject());
    scene.run(0.9f);
    EXPECT_FALSE(mover.start) << "it waits a second";
    scene.run(0.3f);
    EXPECT_TRUE(mover.start);
    EXPECT_NEAR(obstacle.velocity().z, 20.0f, 0.5f);
    scene.run(1.5f);  // it meets the wall about 0.9 s after it starts
    if (c.removed) {
        EXPECT_TRUE(handle.empty());
        return;
    }
    ASSERT_FALSE(handle.empty());
    EXPECT_EQ(mover.start, c.keepsDriving);
    if (c.keepsDriving) {
        EXPECT_GT(obstacle.transform().position().z, 20.0f) << "through a road surface";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ObstacleTest,
    ::testing::Values(ObstacleCase{"a kerb stops it for good", "kerb", kWallAt, kWall, false, false},
                      ObstacleCase{"another road piece is driven over", "road_0002", {0.0f, -0.1f, 22.0f},
                                   {6.0f, 0.2f, 10.0f}, true, false},
                      ObstacleCase{"the end marker removes it", "endgangguan", kWallAt, kWall, false, true}));

// The street's end marker is a trigger the gliding obstacles pass through: entering it removes
// an obstacle as the solid marker does; any other trigger (a checkpoint line) is nothing to it.
struct TriggerCase {
    const char* why;
    const char* name;
    bool removed;
};
class ObstacleTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(ObstacleTriggerTest, OnlyTheEndMarkersTriggerRemovesIt) {
    const TriggerCase& c = GetParam();
    PhysicsScene scene;
    scene.addFloor(0.0f, "road_0001");
    engine::RigidBody& obstacle = scene.addBox({0.0f, 0.6f, 0.0f}, {1.0f, 1.0f, 2.0f}, 200.0f, "obstacle");
    obstacle.setFrozenRotation({true, true, true});
    auto& mover = obstacle.gameObject().addComponent<carMove>();
    scene.addTrigger(kWallAt, kWall, c.name);
    const engine::ObjectHandle handle(obstacle.gameObject());
    scene.run(2.7f);  // it starts after 1 s and is well past the line by now
    EXPECT_EQ(handle.empty(), c.removed) << c.why;
    if (!c.removed) {
        EXPECT_TRUE(mover.start) << c.why;
        EXPECT_GT(obstacle.transform().position().z, 21.0f) << c.why;
    }
}

void PrintTo(const TriggerCase& c, std::ostream* out) { *out << c.why; }
INSTANTIATE_TEST_SUITE_P(Triggers, ObstacleTriggerTest,
                         ::testing::Values(TriggerCase{"the end marker", "endgangguan", true},
                                           TriggerCase{"a checkpoint line", "checkpoint", false}));

// An obstacle glides on frictionless skids: once something has stopped it, a knock must not
// send it sliding on for ever (it would wander to the kerbs and rattle there all race long).
TEST(ObstacleStopped, AKnockedObstacleComesToRest) {
    PhysicsScene scene;
    scene.addFloor(0.0f, "road_0001");
    engine::RigidBody& obstacle = scene.addBox({0.0f, 0.6f, 0.0f}, {1.0f, 1.0f, 2.0f}, 200.0f, "obstacle");
    obstacle.setFrozenRotation({true, true, true});
    for (engine::Collider* shape : obstacle.gameObject().getComponents<engine::Collider>()) shape->material.friction = 0.0f;
    auto& mover = obstacle.gameObject().addComponent<carMove>();
    scene.addStaticBox(kWallAt, kWall, "kerb");
    scene.run(3.0f);
    ASSERT_FALSE(mover.start) << "the kerb stopped it";
    obstacle.setVelocity({5.0f, 0.0f, 0.0f});  // a rider's knock
    scene.run(3.0f);
    EXPECT_LT(glm::length(obstacle.velocity()), 0.3f);
}

// ---- the disturbance spawner -----------------------------------------------------------

class DisturbanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* path : {"obstacle/a", "obstacle/b", "polisi"}) {
            scene.world.registerTemplate(path, [path](engine::World& w) -> engine::GameObject& {
                return w.createObject(path);
            });
        }
    }
    gangguanjalan& addSpawner(std::uint64_t seed) {
        scene.world.random().reseed(seed);
        auto point = [&](const char* name, glm::vec3 at) {
            engine::GameObject& object = scene.world.createObject(name);
            object.transform().setPosition(at);
            return engine::ObjectHandle(object);
        };
        auto& spawner = scene.world.createObject("gangguan").addComponent<gangguanjalan>();
        spawner.obstacleTemplates = {"obstacle/a", "obstacle/b"};
        spawner.spawnGangguan = {point("spawn0", {-3.0f, 0.0f, 100.0f}), point("spawn1", {3.0f, 0.0f, 100.0f})};
        spawner.polisiTemplate = "polisi";
        spawner.polisiSpawn = point("polisiSpawn", {0.0f, 0.0f, 200.0f});
        return spawner;
    }
    std::vector<engine::GameObject*> placed(const char* prefix) const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : scene.world.rootObjects()) {
            if (root->name().rfind(prefix, 0) == 0) found.push_back(root);
        }
        return found;
    }
    PhysicsScene scene;
};

TEST(DisturbanceDrawTest, FiftyAndAboveSendsThePolice) {
    EXPECT_FALSE(gangguanjalan::sendsPolice(0));
    EXPECT_FALSE(gangguanjalan::sendsPolice(49));
    EXPECT_TRUE(gangguanjalan::sendsPolice(50)) << "exactly 50 is the police";
    EXPECT_TRUE(gangguanjalan::sendsPolice(99));
}

// Over several seeds a road gets either the police alone, or ten obstacles within 10 to 90 s,
// alternating between the two spawn points; the same seed gives the same road.
TEST_F(DisturbanceTest, EitherThePoliceOrTenAlternatingObstacles) {
    int policeRoads = 0;
    int obstacleRoads = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        for (engine::GameObject* root : scene.world.rootObjects()) scene.world.destroy(engine::ObjectHandle(*root));
        scene.world.runFrame(0.025);
        gangguanjalan& spawner = addSpawner(seed);
        scene.world.runFrame(0.025);
        if (spawner.polisirun) {
            ++policeRoads;
            scene.run(95.0f);
            const auto police = placed("polisi");
            ASSERT_EQ(police.size(), 2u) << "the spawn point and the placed template";
            EXPECT_TRUE(placed("obstacle/").empty());
            continue;
        }
        ++obstacleRoads;
        for (int i = 0; i < gangguanjalan::kObstacleCount; ++i) {
            const int before = spawner.spawned;
            scene.run(static_cast<float>(spawner.internalSpawn) + 0.05f);
            ASSERT_EQ(spawner.spawned, before + 1) << "seed " << seed << " obstacle " << i;
            int onFirst = 0;
            for (const engine::GameObject* obstacle : placed("obstacle/")) {
                if (obstacle->transform().position().x == -3.0f) ++onFirst;
            }
            EXPECT_EQ(onFirst, i / 2 + 1) << "alternating spawn points, the first one first";
        }
        scene.run(20.0f);
        EXPECT_EQ(placed("obstacle/").size(), 10u) << "then it stops";
    }
    EXPECT_GT(policeRoads, 0);
    EXPECT_GT(obstacleRoads, 0);
}

// ---- traffic out of the riders' reach --------------------------------------------------

class TrafficReachTest : public BikeWorld {
protected:
    engine::RigidBody& addCar(glm::vec3 at) {
        engine::World::BuildScope scope(world);
        engine::GameObject& object = world.createObject("traffic car");
        object.transform().setPosition(at);
        object.addComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        auto& body = object.addComponent<engine::RigidBody>();
        body.setMass(1200.0f);
        body.setUseGravity(false);
        object.addComponent<CarDriver>();
        return body;
    }
};

// One rider moved along the road, a car standing 2 m to the side of its line: the car leaves
// beyond the far distance, comes back within the near one, and between the two keeps what it
// was, so a car at the edge of reach does not switch every step.
TEST_F(TrafficReachTest, ACarLeavesBeyondTheFarDistanceAndComesBackWithinTheNearOne) {
    addFlatFloor(-20.0f, 20.0f, -250.0f, 20.0f);
    engine::RigidBody& car = addCar({2.0f, 1.0f, 0.0f});
    BikeControl& rider = buildBike(true);
    auto& reach = world.createObject("trafficReach").addComponent<TrafficReach>();
    struct Stage {
        const char* why;
        float riderBehind;  // metres behind the car, along the road
        bool detects;
    };
    const Stage stages[] = {
        {"near a rider it detects", 50.0f, true},
        {"past the near distance but not the far one: still in", 160.0f, true},
        {"beyond the far distance: out", 200.0f, false},
        {"back inside the far distance but not the near one: still out", 160.0f, false},
        {"within the near distance: in again", 140.0f, true},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.why);
        rider.transform().setPosition({0.0f, 0.6f, -stage.riderBehind});
        runFor(0.1);
        EXPECT_EQ(car.detectCollisions(), stage.detects);
    }
    EXPECT_EQ(reach.carCount(), 1u);
    EXPECT_EQ(reach.detectingCount(), 1u);
}

// Out of detection the car still drives where its driver sends it (the physics layer carries
// it), and a ray that would meet it meets the floor beneath instead.
TEST_F(TrafficReachTest, AFarCarDrivesOnUnseen) {
    addFlatFloor(-20.0f, 20.0f, -400.0f, 400.0f);
    engine::RigidBody& car = addCar({2.0f, 1.0f, 0.0f});
    CarDriver& driver = *car.gameObject().getComponent<CarDriver>();
    buildBike(true).transform().setPosition({0.0f, 0.6f, -300.0f});
    world.createObject("trafficReach").addComponent<TrafficReach>();
    driver.SetInputs(1.0f, 0.0f);
    driver.SetSpeedMax(12.0f);
    runFor(2.0);
    ASSERT_FALSE(car.detectCollisions());
    EXPECT_GT(car.position().z, 12.0f) << "it drove on along its heading";
    const glm::vec3 above = car.position() + glm::vec3(0.0f, 5.0f, 0.0f);
    const auto hit = physics.raycast(above, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "floor");
}

// With no rider in the scene (the scene tests drive traffic on its own) every car detects.
TEST_F(TrafficReachTest, WithoutRidersEveryCarDetects) {
    addFlatFloor(-20.0f, 20.0f, -20.0f, 20.0f);
    engine::RigidBody& car = addCar({2.0f, 1.0f, 0.0f});
    world.createObject("trafficReach").addComponent<TrafficReach>();
    runFor(0.5);
    EXPECT_TRUE(car.detectCollisions());
}

}  // namespace
}  // namespace game::test
