// Benchmarks of the profile store: the cost of a durable write (one committed, fully synced
// transaction), of a sign-up's five writes one by one and in one batch (one commit), and of a
// read of an existing key.
//
// The store lives in a fresh folder under the system temp folder; point TMPDIR at the disk
// you want to measure (a tmpfs makes the sync free and the write figure meaningless).
// Aim: durable write under 5 ms median, read under 20 us.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/store/profile_store.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gaspol-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::unique_ptr<engine::ProfileStore> openStore(const BenchFolder& folder) {
    auto store = std::make_unique<engine::ProfileStore>(
        folder.path(), std::make_unique<engine::MemoryCredentialStore>());
    store->writeInt("bench.int", 1);
    store->writeText("bench.text", "Rider name with some length to it");
    return store;
}

void DurableWriteInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = openStore(folder);
    std::int32_t value = 0;
    for (auto _ : state) {
        store->writeInt("bench.int", value);
        value ^= 1;  // alternate, so every write changes the page
    }
}
BENCHMARK(DurableWriteInt)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A new player's five database keys (the password goes to the credential store), written
// as the sign-up wrote them before batches (five commits) and in one batch (one commit).
void writeSignUp(engine::ProfileStore& store, std::int32_t value) {
    store.writeInt("user_id", value);
    store.writeText("email", "Budi");
    store.writeText("name", "Budi");
    store.writeText("item", "{\"motor\":[0],\"boreup\":[],\"modif\":\"\"}");
    store.writeInt("score", 1500 + value);
}

void SignUpWritesOneByOne(benchmark::State& state) {
    BenchFolder folder;
    auto store = openStore(folder);
    std::int32_t value = 0;
    for (auto _ : state) writeSignUp(*store, value ^= 1);
}
BENCHMARK(SignUpWritesOneByOne)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void SignUpWritesInOneBatch(benchmark::State& state) {
    BenchFolder folder;
    auto store = openStore(folder);
    std::int32_t value = 0;
    for (auto _ : state) {
        engine::ProfileStore::Batch batch(*store);
        writeSignUp(*store, value ^= 1);
    }
}
BENCHMARK(SignUpWritesInOneBatch)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void ReadInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = openStore(folder);
    for (auto _ : state) benchmark::DoNotOptimize(store->readInt("bench.int"));
}
BENCHMARK(ReadInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void ReadText(benchmark::State& state) {
    BenchFolder folder;
    auto store = openStore(folder);
    for (auto _ : state) benchmark::DoNotOptimize(store->readText("bench.text"));
}
BENCHMARK(ReadText)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
