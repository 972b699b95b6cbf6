// Costs of the preference store as the game sees them: reads, unchanged writes and the end-of-frame commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"

namespace {

// A store on a real file in /tmp, filled like a few hours of play, removed afterwards.
class FileStore {
public:
    FileStore() {
        char pattern[] = "/tmp/prefs-bench-XXXXXX";
        dir_ = ::mkdtemp(pattern) ? pattern : "/tmp";
        sp::setLogEcho(false);
        store.open(dir_ + "/prefs.sqlite");
        for (int i = 0; i < 500; ++i) store.setInt("gun." + std::to_string(i) + ".owned", i);
        store.setInt("coins", 0);
        store.commit();
    }
    ~FileStore() {
        store.close();
        std::error_code ec;
        if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
    }
    sp::PrefStore store;

private:
    std::string dir_;
};

void BM_GetExisting(benchmark::State& state) {
    FileStore f;
    const std::string key = "gun.250.owned";
    for (auto _ : state) benchmark::DoNotOptimize(f.store.getInt(key));
}
BENCHMARK(BM_GetExisting);

void BM_SetUnchanged(benchmark::State& state) {
    FileStore f;
    const std::string key = "gun.250.owned";
    for (auto _ : state) {
        f.store.setInt(key, 250);
        benchmark::DoNotOptimize(f.store.dirty());
    }
    if (f.store.dirty()) state.SkipWithError("an unchanged set marked the store dirty");
}
BENCHMARK(BM_SetUnchanged);

// The end-of-frame cost when the player just earned a coin: one changed value, one durable transaction.
void BM_SetChangedAndCommit(benchmark::State& state) {
    FileStore f;
    int coins = 0;
    for (auto _ : state) {
        f.store.setInt("coins", ++coins);
        if (!f.store.commit()) state.SkipWithError("commit failed");
    }
    state.counters["transactions"] = static_cast<double>(f.store.transactionCount());
}
BENCHMARK(BM_SetChangedAndCommit)->Unit(benchmark::kMicrosecond);

// A frame that changed many values at once (end of a match: coins, stats, unlocks).
void BM_Set50ChangedAndCommit(benchmark::State& state) {
    FileStore f;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 50; ++i) f.store.setInt("gun." + std::to_string(i) + ".owned", round);
        if (!f.store.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_Set50ChangedAndCommit)->Unit(benchmark::kMicrosecond);

// With nothing changed, the end-of-frame commit must be free.
void BM_CommitNothingDirty(benchmark::State& state) {
    FileStore f;
    for (auto _ : state) benchmark::DoNotOptimize(f.store.commit());
}
BENCHMARK(BM_CommitNothingDirty);

}  // namespace

BENCHMARK_MAIN();
