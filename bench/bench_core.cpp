// Engine core: the cost of one headless frame.
//
//   BM_FrameOverComponents/2000  one frame over 2000 objects, each with a component whose
//                                onUpdate adds to a member; per_component is the frame's
//                                time divided by the number of components (target: < 50 ns)
//   BM_RoutinesNextFrame/10000   one frame that resumes 10 000 routines, each looping on
//                                `co_await nextFrame()`; per_routine likewise
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace {

constexpr double kFrame = 1.0 / 40.0;

class Odometer : public engine::Component {
public:
    void onUpdate() override { distance += 0.25f; }
    float distance = 0.0f;
};

class Owner : public engine::Component {};

engine::Routine tick(long* ticks) {
    for (;;) {
        co_await engine::nextFrame();
        ++*ticks;
    }
}

void BM_FrameOverComponents(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::World world;
    std::vector<Odometer*> odometers;
    for (int i = 0; i < count; ++i) {
        odometers.push_back(&world.createObject("Bike " + std::to_string(i)).addComponent<Odometer>());
    }
    world.runFrame(kFrame);  // the starts
    for (auto _ : state) {
        world.runFrame(kFrame);
    }
    benchmark::DoNotOptimize(odometers.back()->distance);
    state.counters["components"] = count;
    state.counters["per_component"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesNextFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    constexpr int kRoutinesPerOwner = 10;
    engine::World world;
    std::vector<Owner*> owners;
    for (int i = 0; i < count / kRoutinesPerOwner; ++i) {
        owners.push_back(&world.createObject("Owner " + std::to_string(i)).addComponent<Owner>());
    }
    long ticks = 0;
    for (int i = 0; i < count; ++i) {
        owners[static_cast<std::size_t>(i / kRoutinesPerOwner)]->startRoutine("tick", tick(&ticks));
    }
    world.runFrame(kFrame);
    const long before = ticks;
    for (auto _ : state) {
        world.runFrame(kFrame);
    }
    if (ticks - before != static_cast<long>(state.iterations()) * count) {
        state.SkipWithError("not every routine was resumed every frame");
    }
    state.counters["routines"] = count;
    state.counters["per_routine"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
