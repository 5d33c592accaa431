// Frame timing for the render benchmarks: each timed frame is one manual-time iteration, and at
// the end the median and 95th percentile go to the counters with what the last frame drew.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/renderer.h"

namespace bench {

class FrameTimes {
public:
    FrameTimes() { milliseconds_.reserve(4096); }

    template <typename Frame>
    void time(benchmark::State& state, Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        milliseconds_.push_back(seconds * 1000.0);
    }

    void report(benchmark::State& state, const engine::Renderer& renderer) {
        if (milliseconds_.empty()) return;
        std::sort(milliseconds_.begin(), milliseconds_.end());
        const auto& stats = renderer.lastFrame();
        state.counters["median_ms"] = milliseconds_[milliseconds_.size() / 2];
        state.counters["p95_ms"] = milliseconds_[milliseconds_.size() * 95 / 100];
        state.counters["meshes"] = stats.meshes;
        state.counters["particles"] = stats.particles;
        state.counters["ui_quads"] = stats.uiQuads;
        state.counters["draw_calls"] = stats.drawCalls;
    }

private:
    std::vector<double> milliseconds_;
};

}  // namespace bench
