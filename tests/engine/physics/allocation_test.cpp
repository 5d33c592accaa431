// A physics step in steady state allocates nothing: 20 boxes resting on a floor, one of them
// in a trigger, components hearing their events, a ray cast and a sphere overlap each step.
// This program links the counting allocator and hooks Bullet's allocator, so it is a test
// executable of its own.
#include <atomic>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"
#include "tests/support/physics_rig.h"

namespace {

// Bullet's allocations go through its own hook; operator new is counted by the counting
// allocator linked into this program.
std::atomic<bool> countingBullet{false};
std::atomic<long> bulletAllocations{0};

void* bulletAlloc(std::size_t size) {
    if (countingBullet.load(std::memory_order_relaxed)) bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void bulletFree(void* memory) { std::free(memory); }

// Bullet's allocations go through its own hook, set before it allocates anything.
const bool bulletHooked = [] {
    btAlignedAllocSetCustom(&bulletAlloc, &bulletFree);
    return true;
}();

}  // namespace

// Both counters at once.
void startCounting() {
    bulletAllocations = 0;
    countingBullet = true;
    test_support::startCountingAllocations();
}
long stopCounting() {
    countingBullet = false;
    return test_support::stopCountingAllocations();
}

namespace engine::test {
namespace {

// Hears every event and asks the physics world a question each fixed step.
class BusyComponent final : public Component {
public:
    void onFixedUpdate() override {
        PhysicsWorld* physics = PhysicsWorld::of(world());
        if (const auto hit = physics->raycast(transform().position() + glm::vec3(0, 3, 0), {0, -1, 0}, 10.0f)) {
            heard += hit->distance > 0.0f ? 1 : 0;
        }
        physics->overlapSphere(transform().position(), 1.0f, found);
    }
    void onContactEnter(const Contact& c) override { heard += c.pointCount; }
    void onContactStay(const Contact& c) override { heard += c.pointCount; }
    void onTriggerStay(Collider&) override { ++heard; }

    std::vector<Handle<Collider>> found;
    long heard = 0;
};

TEST(Allocation, ASteadyStepAllocatesNothing) {
    ASSERT_TRUE(bulletHooked);
    PhysicsScene scene;
    scene.addFloor();
    scene.addTrigger({0.0f, 0.5f, 0.0f}, {3.0f, 2.0f, 3.0f});
    std::vector<BusyComponent*> busy;
    for (int i = 0; i < 20; ++i) {
        RigidBody& box = scene.addBox({1.5f * static_cast<float>(i % 5), 0.5f, 1.5f * static_cast<float>(i / 5)});
        busy.push_back(&box.gameObject().addComponent<BusyComponent>());
    }
    // The counters see both allocators: building the bodies allocates through each.
    startCounting();
    scene.step();
    EXPECT_GT(stopCounting(), 20);
    EXPECT_GT(bulletAllocations.load(), 20);
    scene.run(2.0f);  // settle, and let every buffer reach its size

    startCounting();
    scene.step(200);
    EXPECT_EQ(stopCounting(), 0);
    EXPECT_EQ(bulletAllocations.load(), 0);
    long heard = 0;
    for (const BusyComponent* component : busy) heard += component->heard;
    EXPECT_GT(heard, 200 * 20) << "events and queries did happen";
}

// Far bodies leave collision detection and come back as things near them. A switch rebuilds
// nothing (no new shapes, no operator new); Bullet's broadphase tree moves the body's proxy
// between its moving and resting sets, and a move takes one tree node from Bullet's allocator.
// With some bodies out, the steady step allocates nothing at all.
TEST(Allocation, SwitchingCollisionDetectionRebuildsNothingAndLeavesTheStepClean) {
    PhysicsScene scene;
    scene.addFloor();
    std::vector<RigidBody*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(&scene.addBox({3.0f * static_cast<float>(i), 0.5f, 0.0f}));
    scene.run(1.0f);

    constexpr int kRounds = 20;
    startCounting();
    for (int round = 0; round < kRounds; ++round) {
        for (RigidBody* box : boxes) box->setDetectCollisions(round % 2 == 1);
        scene.step(3);
    }
    EXPECT_EQ(stopCounting(), 0);
    const long switches = kRounds * static_cast<long>(boxes.size());
    EXPECT_LE(bulletAllocations.load(), 2 * switches) << "a tree node now and then, no more";

    for (std::size_t i = 0; i < boxes.size(); i += 2) boxes[i]->setDetectCollisions(false);
    scene.run(3.0f);  // the ones still in come to rest and fall asleep (their proxies move too)
    startCounting();
    scene.step(100);
    EXPECT_EQ(stopCounting(), 0);
    EXPECT_EQ(bulletAllocations.load(), 0);
    EXPECT_LT(boxes.front()->position().y, -5.0f) << "out, it fell through the floor";
    EXPECT_NEAR(boxes[1]->position().y, 0.5f, 0.05f) << "in, it stands on it";
}

TEST(Allocation, RidingBikesAllocateNothing) {
    PhysicsRig rig;
    rig.addRoadFloor(2000.0f);
    std::vector<Bike> bikes;
    for (int i = 0; i < 4; ++i) bikes.push_back(rig.buildBike(BikeSettings{}, {-6.0f + 4.0f * i, 0.45f, 0.0f}));
    int frame = 0;
    auto ride = [&] {
        ++frame;
        for (Bike& bike : bikes) {
            bike.rear->motorTorque = bike.forwardSpeed() < 15.0f ? 150.0f : 0.0f;
            bike.front->steerAngle = 2.0f * std::sin(0.05f * static_cast<float>(frame));
            bike.front->brakeTorque = frame % 200 > 180 ? 200.0f : 0.0f;
        }
    };
    rig.simulate(2.0f, ride);  // settle, and let every buffer reach its size
    startCounting();
    rig.simulate(4.0f, ride);
    EXPECT_EQ(stopCounting(), 0);
    EXPECT_EQ(bulletAllocations.load(), 0);
    EXPECT_GT(bikes[0].forwardSpeed(), 5.0f) << "the bikes did ride";
}

}  // namespace
}  // namespace engine::test
