// The road's traffic and clock allocate nothing per frame once running: a traffic car on its
// route, a bot steered by the simple aid through its sensor while a box sits in the sensor's
// front volume, the counting stopwatch with its display, and the application-time display.
// Links the counting allocator, so it is a program of its own.
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/street/car_driver.h"
#include "game/street/car_driver_ai.h"
#include "game/street/car_waypoint_driver.h"
#include "game/street/life_timer.h"
#include "game/street/sensor.h"
#include "game/street/stop_watch.h"
#include "tests/game/race/bike_world.h"
#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

class TrafficAllocation : public BikeWorld {};

TEST_F(TrafficAllocation, RunningTrafficAllocatesNothing) {
    addFlatFloor(-200.0f, 200.0f, -200.0f, 200.0f);
    CarDriver* car = nullptr;
    sensor* proximity = nullptr;
    {
        engine::World::BuildScope scope(world);
        engine::GameObject& object = world.createObject("traffic car");
        object.transform().setPosition({0.0f, 0.75f, -40.0f});
        object.addComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        auto& body = object.addComponent<engine::RigidBody>();
        body.setMass(1200.0f);
        body.setFrozenRotation({true, false, true});
        car = &object.addComponent<CarDriver>();
        object.addComponent<CarWaypointDriver>().route = {
            {0.0f, 0.0f, 40.0f}, {40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, -40.0f}, {0.0f, 0.0f, -40.0f}};
    }
    engine::GameObject& goal = world.createObject("goal");
    goal.setTag("Finish");
    goal.transform().setPosition({-100.0f, 0.0f, 150.0f});
    BikeControl& bike = buildBike(true);
    bike.transform().setPosition({-100.0f, 0.6f, 0.0f});
    {
        engine::World::BuildScope scope(world);
        engine::GameObject& front = world.createObject("depan", &bike.gameObject());
        front.transform().setLocalPosition({0.0f, 0.5f, 4.0f});
        auto& box = front.addComponent<engine::BoxCollider>();
        box.size = glm::vec3(2.0f);
        box.isTrigger = true;
        front.addComponent<sensorDepan>();
        world.createObject("belakang", &bike.gameObject()).addComponent<sensorBelakang>();
        proximity = &bike.gameObject().addComponent<sensor>();
        bike.gameObject().addComponent<CarDriverAI>();
    }
    engine::RigidBody& blocker = [&]() -> engine::RigidBody& {
        engine::World::BuildScope scope(world);
        engine::GameObject& object = world.createObject("blocker");
        object.transform().setPosition({-100.0f, 1.1f, 4.0f});
        object.addComponent<engine::BoxCollider>().size = glm::vec3(0.5f);
        auto& body = object.addComponent<engine::RigidBody>();
        body.setUseGravity(false);
        return body;
    }();
    (void)blocker;
    engine::GameObject& clock = world.createObject("StopWatch");
    auto& display = clock.addComponent<engine::Text>();
    StopWatch& watch = clock.addComponent<StopWatch>();
    watch.infoTimeElapsed = &display;
    auto& life = world.createObject("LifeTimer").addComponent<LifeTimer>();
    life.info = &world.createObject("info").addComponent<engine::Text>();
    runFor(1.0);
    watch.StartStopWatch();
    runFor(1.0);

    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    test_support::startCountingAllocations();
    runFor(4.0);  // still in the bot's countdown: it stands with the blocker in front
    const long allocations = test_support::stopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(car->speed, 5.0f) << "the car did drive";
    EXPECT_EQ(proximity->arah, "kanan") << "the sensor did see the blocker";
    EXPECT_NEAR(watch.timeRemaining, 115.0f, 0.01f);
    EXPECT_EQ(display.text, std::to_string(static_cast<int>(watch.timeRemaining)));
}

}  // namespace
}  // namespace game::test
