// Physics step cost. "street": the street-race load, four bikes (two wheel colliders each)
// riding a 5 km triangle-mesh road (a quad every 2 m) beside 20 loose boxes; one iteration is
// one frame of one fixed step (four physics ticks). Run:
//   build/bench/bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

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

}  // namespace

BENCHMARK_MAIN();
