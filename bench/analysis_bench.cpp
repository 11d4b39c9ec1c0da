// Thickness analysis (grid build + measuring) on large meshes, serial and in parallel.
//   analysis_bench [--benchmark_filter=...]
// Arguments: method (0 one ray, 1 five rays, 2 sphere), threads (1 = serial run), model (0 the 1.3M-facet
// hollow sphere with two faces, 1 a 1M-facet body of a single face, as an STL import gives).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <omp.h>
#include <sys/resource.h>

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

namespace {

const hvpexTest::Soup& Model(int which) {
    static hvpexTest::Soup sphere = hvpexTest::HollowSphere(100.0, 90.0, 404);
    static hvpexTest::Soup single = [] {
        hvpexTest::Soup s = hvpexTest::HollowSphere(100.0, 90.0, 354);
        for (int& f : s.faceIds)
            f = 0;
        return s;
    }();
    return which == 0 ? sphere : single;
}

double PeakMegabytes() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

void BM_Analysis(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const hvpexTest::Soup& soup = Model(static_cast<int>(state.range(2)));
    const hvpexOperationFn ops[] = {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::Op5RayThickness,
                                    &hvpexLibrary::OpSphereThickness};
    if (threads == 1)
        setenv("TV_NUM_PROCESSORS", "1", 1);
    else
        unsetenv("TV_NUM_PROCESSORS");
    omp_set_num_threads(threads);
    int facets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<hvpexLibrary>();
        hvpexLibBody* body = lib->AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        facets = body->GetFacetCount();
        hvpexOperationParams params;
        state.ResumeTiming();
        int rc = lib->RunAnalysis(&params, ops[method], 0, 0, nullptr, nullptr, 0);
        if (rc != 0) state.SkipWithError("analysis failed");
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["facets"] = facets;
    state.counters["peak_MB"] = PeakMegabytes();
    unsetenv("TV_NUM_PROCESSORS");
}

} // namespace

BENCHMARK(BM_Analysis)
    ->ArgsProduct({{0, 1, 2}, {1, 8}, {0, 1}})
    ->ArgNames({"method", "threads", "model"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
