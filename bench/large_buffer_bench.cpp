// First touches and page release of a large fresh array on eight threads, by how the items are dealt to
// the threads: 4096-item chunks round robin, static shares along the page tables' ranges, or those ranges
// taken in lanes as threads come free. Only the pass is timed; every round writes into fresh room.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <omp.h>

#include "hvpexLargeBlocks.h"
#include "hvpexLargeBuffer.h"

namespace {

struct Record {
    uint64_t word[8]; // the ray records' 64 bytes
};

enum Split { kRoundRobin, kRangeShares, kRangeLanes };

void Fill(Record* r, long long i) {
    for (int w = 0; w < 8; ++w)
        r[i].word[w] = static_cast<uint64_t>(i) + static_cast<uint64_t>(w);
}

void BM_FirstTouch(benchmark::State& state) {
    hvpexReturnLargeBlocksToSystem();
    const int split = static_cast<int>(state.range(0));
    const long long n = state.range(1) * (1 << 20) / static_cast<long long>(sizeof(Record));
    constexpr int kThreads = 8;
    for (auto _ : state) {
        std::unique_ptr<Record[]> room(new Record[static_cast<size_t>(n)]);
        Record* r = room.get();
        const auto t0 = std::chrono::steady_clock::now();
        if (split == kRoundRobin) {
#pragma omp parallel for schedule(static, 4096) num_threads(kThreads)
            for (long long i = 0; i < n; ++i)
                Fill(r, i);
        } else if (split == kRangeShares) {
            hvpexPageParallelFor(r, sizeof(Record), n, kThreads, [r](long long i) { Fill(r, i); });
        } else {
            const hvpexPageStretches stretches(r, sizeof(Record), n, 2 * kThreads);
            hvpexPageStretchesParallel(stretches, kThreads, [r](long long begin, long long end) {
                for (long long i = begin; i < end; ++i)
                    Fill(r, i);
            });
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(r[n - 1].word[0]);
    }
    state.SetBytesProcessed(state.iterations() * n * static_cast<long long>(sizeof(Record)));
}

// The pages of a touched array handed back in shares on `threads` threads, as before a large free.
void BM_ReleasePages(benchmark::State& state) {
    hvpexReturnLargeBlocksToSystem();
    const int threads = static_cast<int>(state.range(0));
    const size_t bytes = static_cast<size_t>(state.range(1)) << 20;
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> room(new unsigned char[bytes]);
        hvpexTouchPages(room.get(), bytes);
        const auto t0 = std::chrono::steady_clock::now();
#pragma omp parallel num_threads(threads)
        hvpexReleasePageShare(room.get(), bytes, omp_get_thread_num(), omp_get_num_threads());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

} // namespace

BENCHMARK(BM_FirstTouch)
    ->ArgsProduct({{kRoundRobin, kRangeShares, kRangeLanes}, {5, 20, 80}})
    ->ArgNames({"split", "MB"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleasePages)
    ->ArgsProduct({{2, 4, 8}, {5, 20, 80}})
    ->ArgNames({"threads", "MB"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
