// Physics step cost. "street": the street-race load, four bikes (two wheel colliders each)
// riding a 5 km triangle-mesh road (a quad every 2 m) beside 20 loose boxes; one iteration is
// one frame of one fixed step (four physics ticks). "street, bare Bullet" is the same scene
// written straight on Bullet, the floor our physics layer is measured against (see below).
// Run:
//   build/bench/bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "tests/support/physics_rig.h"

namespace {

using engine::test::BikeSettings;
using engine::test::PhysicsRig;

constexpr float kRoadLength = 5000.0f;
constexpr float kRoadHalfWidth = 12.0f;

void addRoad(PhysicsRig& rig) {
    engine::GameObject& road = rig.world.createObject("road");
    auto& mesh = road.addComponent<engine::MeshCollider>();
    const int segments = static_cast<int>(kRoadLength / 2.0f);
    for (int i = 0; i <= segments; ++i) {
        const float z = static_cast<float>(i) * 2.0f;
        mesh.vertices.emplace_back(-kRoadHalfWidth, 0.0f, z);
        mesh.vertices.emplace_back(kRoadHalfWidth, 0.0f, z);
    }
    for (int i = 0; i < segments; ++i) {
        const unsigned a = 2u * static_cast<unsigned>(i);
        mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

void BM_StreetStep(benchmark::State& state) {
    PhysicsRig rig;
    addRoad(rig);
    const BikeSettings settings;
    std::vector<engine::test::Bike> bikes;
    auto lane = [](int i) { return -6.0f + 4.0f * static_cast<float>(i); };
    for (int i = 0; i < 4; ++i) bikes.push_back(rig.buildBike(settings, {lane(i), 0.45f, 10.0f}));
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& box = rig.world.createObject("box");
        box.transform().setPosition({i % 2 == 0 ? -10.0f : 10.0f, 0.5f, 50.0f + 20.0f * static_cast<float>(i)});
        box.addComponent<engine::BoxCollider>();
        box.addComponent<engine::RigidBody>().setMass(30.0f);
    }
    // Riders that hold 25 m/s in their lanes with a gentle weave, and start over at the end.
    int frame = 0;
    auto ride = [&] {
        ++frame;
        for (int i = 0; i < 4; ++i) {
            engine::test::Bike& bike = bikes[static_cast<std::size_t>(i)];
            const glm::vec3 p = bike.object->transform().position();
            if (p.z > kRoadLength - 50.0f) {
                bike.object->transform().setPosition({lane(i), 0.45f, 10.0f});
                bike.object->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                bike.body->setAngularVelocity(glm::vec3(0.0f));
                bike.launch(25.0f);
            }
            bike.rear->motorTorque = std::clamp(80.0f * (25.0f - bike.forwardSpeed()), 0.0f, 300.0f);
            const float weave = lane(i) + 1.0f * std::sin(static_cast<float>(frame) * 0.02f);
            const float lateral = bike.body->velocity().x;
            bike.front->steerAngle = std::clamp(0.5f * (weave - p.x) - 0.5f * lateral, -2.0f, 2.0f);
        }
    };
    for (int i = 0; i < 200; ++i) {  // settle and warm up
        ride();
        rig.step();
    }
    for (auto _ : state) {
        ride();
        rig.step();
    }
    float slowest = 1e9f;
    for (const auto& bike : bikes) slowest = std::min(slowest, bike.forwardSpeed());
    state.counters["slowest_bike_m_s"] = slowest;
}
BENCHMARK(BM_StreetStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---- the same scene on bare Bullet ----------------------------------------------------------
// What a hand-written Bullet program of the street step costs: the same world (default
// collision configuration, dbvt broadphase, sequential-impulse solver, split impulses), the
// same road (a BVH triangle mesh, a quad every 2 m), the same bodies (four 150 kg chassis boxes
// with their centre of mass 0.25 m under the box, roll held, twenty 30 kg crates), the same
// tick (four 200 Hz ticks a frame, each its own stepSimulation) and the same rays (two per bike
// a tick, from the wheel mounts down the body's -up, suspension travel plus radius long, the
// GJK ray test). The tyre is the least that keeps a bike riding: a spring-damper suspension and
// linear slip forces inside the friction circle, applied at the contact point. So the ratio
// to BM_StreetStep is what our layer adds: events, contact tracking, the wheel's full tyre and
// spin model, pose conversions, the component walk.
namespace bare {

constexpr btScalar kTick = 1.0f / 200.0f;
constexpr int kTicksPerFrame = 4;
constexpr btScalar kWheelRadius = 0.3f, kTravel = 0.2f, kSpring = 20000.0f, kDamper = 2500.0f;
constexpr btScalar kWheelbase = 1.3f, kGrip = 1.0f, kSlipStiffness = 8.0f;

struct RayIgnoring : btCollisionWorld::ClosestRayResultCallback {
    RayIgnoring(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

struct Wheel {
    btVector3 mount;  // in the body's frame (its centre of mass)
    btScalar compression = 0.0f;
    btScalar steer = 0.0f;   // radians
    btScalar drive = 0.0f;   // N at the contact
};

struct Bike {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::array<Wheel, 2> wheels;  // front, rear
};

struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<btVector3> roadVertices;
    std::vector<int> roadIndices;
    std::unique_ptr<btTriangleIndexVertexArray> roadMesh;
    std::unique_ptr<btBvhTriangleMeshShape> roadShape;
    std::unique_ptr<btCollisionObject> road;
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> crates;
    std::vector<std::unique_ptr<btDefaultMotionState>> crateMotion;
    std::array<Bike, 4> bikes;

    Scene() {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        addRoad();
        for (int i = 0; i < 20; ++i) addCrate(i);
        for (int i = 0; i < 4; ++i) addBike(i);
    }

    static btScalar lane(int i) { return -6.0f + 4.0f * static_cast<btScalar>(i); }

    void addRoad() {
        const int segments = static_cast<int>(kRoadLength / 2.0f);
        for (int i = 0; i <= segments; ++i) {
            const btScalar z = static_cast<btScalar>(i) * 2.0f;
            roadVertices.emplace_back(-kRoadHalfWidth, 0.0f, z);
            roadVertices.emplace_back(kRoadHalfWidth, 0.0f, z);
        }
        for (int i = 0; i < segments; ++i) {
            const int a = 2 * i;
            roadIndices.insert(roadIndices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        roadMesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(roadIndices.size() / 3), roadIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(roadVertices.size()), &roadVertices[0][0], static_cast<int>(sizeof(btVector3)));
        roadShape = std::make_unique<btBvhTriangleMeshShape>(roadMesh.get(), true);
        road = std::make_unique<btCollisionObject>();
        road->setCollisionShape(roadShape.get());
        // Asleep, so the pairs of sleeping crates with it are skipped (an awake static object
        // keeps every resting pair in the narrow phase).
        road->setActivationState(ISLAND_SLEEPING);
        dynamics.addCollisionObject(road.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }

    void addCrate(int i) {
        const btScalar mass = 30.0f;
        btVector3 inertia;
        crateShape.calculateLocalInertia(mass, inertia);
        const btVector3 at(i % 2 == 0 ? -10.0f : 10.0f, 0.5f, 50.0f + 20.0f * static_cast<btScalar>(i));
        crateMotion.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, crateMotion.back().get(), &crateShape, inertia);
        crates.push_back(std::make_unique<btRigidBody>(info));
        crates.back()->setSleepingThresholds(0.02f, 0.02f);
        dynamics.addRigidBody(crates.back().get());
    }

    void addBike(int i) {
        Bike& bike = bikes[static_cast<std::size_t>(i)];
        const btScalar mass = 150.0f;
        // The body's frame is its centre of mass, 0.1 m above the mounts; the box 0.35 m above.
        bike.box = std::make_unique<btBoxShape>(btVector3(0.15f, 0.2f, 0.6f));
        bike.shape = std::make_unique<btCompoundShape>();
        bike.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), bike.box.get());
        btVector3 inertia;
        bike.shape->calculateLocalInertia(mass, inertia);
        bike.motion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(lane(i), 0.55f, 10.0f)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, bike.motion.get(), bike.shape.get(), inertia);
        bike.body = std::make_unique<btRigidBody>(info);
        bike.body->setAngularFactor(btVector3(0, 1, 0));  // roll and pitch held, as the rig holds them
        bike.body->setActivationState(DISABLE_DEACTIVATION);
        bike.wheels[0].mount = btVector3(0, -0.1f, kWheelbase / 2.0f);
        bike.wheels[1].mount = btVector3(0, -0.1f, -kWheelbase / 2.0f);
        dynamics.addRigidBody(bike.body.get());
        launch(bike, 25.0f);
    }

    static void launch(Bike& bike, btScalar speed) {
        const btVector3 forward = bike.body->getWorldTransform().getBasis().getColumn(2);
        bike.body->setLinearVelocity(forward * speed);
    }

    void suspend(Bike& bike) {
        btRigidBody& body = *bike.body;
        const btTransform& pose = body.getWorldTransform();
        const btVector3 down = -pose.getBasis().getColumn(1);
        for (Wheel& wheel : bike.wheels) {
            const btVector3 from = pose * wheel.mount;
            const btVector3 to = from + down * (kTravel + kWheelRadius);
            RayIgnoring ray(from, to, &body);
            dynamics.rayTest(from, to, ray);
            if (!ray.hasHit()) {
                wheel.compression = 0.0f;
                continue;
            }
            const btScalar compression = (1.0f - ray.m_closestHitFraction) * (kTravel + kWheelRadius);
            const btScalar speed = (compression - wheel.compression) / kTick;
            wheel.compression = compression;
            const btScalar load = std::max<btScalar>(0.0f, kSpring * compression + kDamper * speed);
            const btVector3 normal = ray.m_hitNormalWorld.normalized();
            const btVector3 heading = pose.getBasis() * btVector3(std::sin(wheel.steer), 0, std::cos(wheel.steer));
            btVector3 forward = heading - normal * heading.dot(normal);
            forward.normalize();
            const btVector3 sideways = normal.cross(forward);
            const btVector3 arm = ray.m_hitPointWorld - body.getCenterOfMassPosition();
            const btVector3 velocity = body.getVelocityInLocalPoint(arm);
            const btScalar along = velocity.dot(forward);
            const btScalar slip = velocity.dot(sideways) / std::max<btScalar>(std::abs(along), 1.0f);
            btScalar side = -kSlipStiffness * slip * load;
            btScalar drive = wheel.drive;
            const btScalar limit = kGrip * load;
            const btScalar total = std::sqrt(side * side + drive * drive);
            if (total > limit && total > 0.0f) {
                side *= limit / total;
                drive *= limit / total;
            }
            body.applyForce(normal * load + sideways * side + forward * drive, arm);
        }
    }

    void ride(int frame) {
        for (int i = 0; i < 4; ++i) {
            Bike& bike = bikes[static_cast<std::size_t>(i)];
            btRigidBody& body = *bike.body;
            const btVector3 p = body.getCenterOfMassPosition();
            if (p.z() > kRoadLength - 50.0f) {
                body.setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), btVector3(lane(i), 0.55f, 10.0f)));
                body.setAngularVelocity(btVector3(0, 0, 0));
                launch(bike, 25.0f);
            }
            const btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
            const btScalar speed = body.getLinearVelocity().dot(forward);
            bike.wheels[1].drive = std::clamp<btScalar>(80.0f * (25.0f - speed), 0.0f, 300.0f) / kWheelRadius;
            const btScalar weave = lane(i) + 1.0f * std::sin(static_cast<btScalar>(frame) * 0.02f);
            const btScalar lateral = body.getLinearVelocity().x();
            const btScalar degrees = std::clamp<btScalar>(0.5f * (weave - p.x()) - 0.5f * lateral, -2.0f, 2.0f);
            bike.wheels[0].steer = degrees * SIMD_PI / 180.0f;
        }
    }

    void frameStep() {
        for (int k = 0; k < kTicksPerFrame; ++k) {
            for (Bike& bike : bikes) suspend(bike);
            dynamics.stepSimulation(kTick, 0, kTick);
        }
    }

    float slowest() const {
        float slowest = 1e9f;
        for (const Bike& bike : bikes) {
            const btVector3 forward = bike.body->getWorldTransform().getBasis().getColumn(2);
            slowest = std::min(slowest, static_cast<float>(bike.body->getLinearVelocity().dot(forward)));
        }
        return slowest;
    }
};

}  // namespace bare

void BM_StreetStepBareBullet(benchmark::State& state) {
    bare::Scene scene;
    int frame = 0;
    for (int i = 0; i < 200; ++i) {  // settle and warm up, as the layer's run does
        scene.ride(++frame);
        scene.frameStep();
    }
    for (auto _ : state) {
        scene.ride(++frame);
        scene.frameStep();
    }
    state.counters["slowest_bike_m_s"] = scene.slowest();

}
BENCHMARK(BM_StreetStepBareBullet)->Name("BM_StreetStep/bare_bullet")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
