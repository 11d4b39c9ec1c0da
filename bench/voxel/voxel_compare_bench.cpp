// Two hollow spheres of about 200k facets each, compared at the finest resolution (0.5 %): the whole
// comparison (grid, both bodies' facets, range) and the heap it holds at its peak.
#include "benchHeap.h"
#include "hvpexLibFace.h"
#include "hvpexTestSolids.h"
#include "pexVoxelGrid.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<hvpexLibBody> Sphere(double R, double r, double thickness) {
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(R, r, 160));
    for (int f = 0; f < body->GetFaceCount(); ++f)
        for (int t = 0; t < body->GetFace(f)->GetFacetCount(); ++t)
            body->GetFace(f)->GetFacet(t)->SetThickness(thickness);
    return body;
}

void BM_VoxelCompare(benchmark::State& state) {
    auto current = Sphere(50, 45, 5.0);
    auto base = Sphere(50, 46, 4.0);
    hvpexBox box;
    base->GetBoundingBox(box);
    const size_t before = benchHeapInUse;
    benchHeapPeak = before;
    for (auto _ : state) {
        pexVoxelGrid grid;
        grid.Build(box, 0.5);
        grid.AddBody(*current, 0);
        grid.AddBody(*base, 1);
        double lo = 0, hi = 0;
        grid.GetRange(lo, hi);
        benchmark::DoNotOptimize(lo + hi);
    }
    state.counters["facets"] = current->GetFacetCount() + base->GetFacetCount();
    state.counters["peak_MB"] = static_cast<double>(benchHeapPeak - before) / (1024.0 * 1024.0);
}
BENCHMARK(BM_VoxelCompare)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
