// Building a body (vertex merge, facets, edges, topology) from a hollow-sphere triangle soup.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "hvpexTestSolids.h"

namespace {

size_t HeapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

void BM_BuildBodyFromSoup(benchmark::State& state) {
    const int bands = static_cast<int>(state.range(0));
    const hvpexTest::Soup soup = hvpexTest::HollowSphere(100.0, 90.0, bands);
    double bytesPerFacet = 0.0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        auto body = hvpexTest::BuildBody(soup);
        size_t after = HeapInUse();
        bytesPerFacet = static_cast<double>(after - before) / body->GetFacetCount();
        benchmark::DoNotOptimize(body.get());
        state.PauseTiming();
        body.reset();
        state.ResumeTiming();
    }
    state.counters["facets"] = static_cast<double>(soup.Size());
    state.counters["bytes_per_facet"] = bytesPerFacet;
    state.counters["ns_per_facet"] =
        benchmark::Counter(static_cast<double>(soup.Size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// 404 bands give about 1.3 million facets; the smaller sizes show how the cost grows.
BENCHMARK(BM_BuildBodyFromSoup)->Arg(50)->Arg(101)->Arg(202)->Arg(404)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
