// The cost of one saved write (a coin added) and of a flush, on a real database file.
//
// Each setInt is timed on its own so the tail shows: a write lands in the WAL, and about every
// thousandth one also checkpoints the WAL into the database.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "fresh_dir.h"
#include "platform/store/pref_store.h"

namespace {

void BM_PrefStoreSetInt(benchmark::State& state) {
    const ws::bench::FreshDir dir("setint");
    auto store = ws::openPrefStore(dir.str());
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int coins = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        store->setInt("Coins", coins += 50);
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    store.reset();
}
BENCHMARK(BM_PrefStoreSetInt)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_PrefStoreFlush(benchmark::State& state) {
    const ws::bench::FreshDir dir("flush");
    auto store = ws::openPrefStore(dir.str());
    int coins = 0;
    for (auto _ : state) {
        store->setInt("Coins", coins += 50);
        store->flush();
    }
    store.reset();
}
// A flush waits for the disk, which other programs share: a second of flushes a repetition, so that
// one burst of someone else's writes does not decide a repetition.
BENCHMARK(BM_PrefStoreFlush)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
