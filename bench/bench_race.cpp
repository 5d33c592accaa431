// A whole liar race headless, from the scene load to the settled result, as `gaspol race`
// plays it: two motorcycles on real physics, the autopilot, the rules and the wallet. The
// counter "realtime_x" is game seconds per wall second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/race_command.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"

namespace {

void BM_LiarRace(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gaspol-bench-race";
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto store = std::make_unique<engine::ProfileStore>(
            folder.string(), std::make_unique<engine::FileCredentialStore>((folder / "credentials.json").string()));
        engine::installProfileStore(store.get());
        app::CommandLine line;
        line.mode = "liar";
        line.motor = 0;
        line.driver = "good";
        line.balloon = "take";
        line.nickname = "Budi";
        line.seed = 1;
        state.ResumeTiming();
        const app::RaceRun run = app::runRace(line, *store);
        state.PauseTiming();
        if (run.code != 0) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        // The race settles when the win alert shows: 5 s after the player's finish.
        gameSeconds += 7.0 + run.result["player_finish_time"].get<double>() + 5.0;
        wallSeconds += run.result["wall_seconds"].get<double>();
        engine::installProfileStore(nullptr);
        store.reset();
        state.ResumeTiming();
    }
    if (wallSeconds > 0.0) state.counters["realtime_x"] = gameSeconds / wallSeconds;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LiarRace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
