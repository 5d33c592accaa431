// Frame timing for the render benchmarks: each timed frame is one manual-time iteration, and at
// the end the median and 95th percentile go to the counters with what the last frame drew.
// `cpu_ms` is the median CPU time of the whole process over a frame, the software renderer's
// threads included: the work a frame costs, which moves less than the wall time when other
// programs share the cores.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/render/renderer.h"

namespace bench {

class FrameTimes {
public:
    FrameTimes() {
        milliseconds_.reserve(4096);
        cpuMilliseconds_.reserve(4096);
    }

    template <typename Frame>
    void time(benchmark::State& state, Frame&& frame) {
        const double cpuStart = processCpuMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        milliseconds_.push_back(seconds * 1000.0);
        cpuMilliseconds_.push_back(processCpuMilliseconds() - cpuStart);
    }

    void report(benchmark::State& state, const engine::Renderer& renderer) {
        if (milliseconds_.empty()) return;
        std::sort(milliseconds_.begin(), milliseconds_.end());
        std::sort(cpuMilliseconds_.begin(), cpuMilliseconds_.end());
        const auto& stats = renderer.lastFrame();
        state.counters["median_ms"] = milliseconds_[milliseconds_.size() / 2];
        state.counters["p95_ms"] = milliseconds_[milliseconds_.size() * 95 / 100];
        state.counters["cpu_ms"] = cpuMilliseconds_[cpuMilliseconds_.size() / 2];
        state.counters["quality"] = renderer.quality().level;
        state.counters["meshes"] = stats.meshes;
        state.counters["particles"] = stats.particles;
        state.counters["ui_quads"] = stats.uiQuads;
        state.counters["draw_calls"] = stats.drawCalls;
    }

private:
    static double processCpuMilliseconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    }
    std::vector<double> milliseconds_;
    std::vector<double> cpuMilliseconds_;
};

}  // namespace bench
