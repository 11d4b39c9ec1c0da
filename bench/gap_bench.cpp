// Gap analysis between two parallel plates of about 500k facets each (1M in all), 3 apart: the grid over
// the compare plate and the measuring of every reference facet. The argument is the cells along a plate's
// side (354: 500k facets a plate); the small pair is the one to profile.
//   gap_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "hvpexThreads.h"

namespace {

void BM_GapParallelPlates(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    hvpexLibrary library;
    auto add = [&](double z) {
        hvpexTest::Soup soup = hvpexTest::BoxPlate(100.0, 100.0, 1.0, cells, cells);
        for (auto& t : soup.triangles)
            for (auto& p : t)
                p.z += z;
        hvpexLibBody* body = library.AddBody(library.GetBodyCount(), nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        return body;
    };
    hvpexLibBody* reference = add(0.0);
    hvpexLibBody* compare = add(4.0);
    hvpexLibBody* setA[] = {reference};
    hvpexLibBody* setB[] = {compare};
    int rc = 0;
    for (auto _ : state) {
        library.ResetResults();
        rc = library.RunGapAnalysis(setA, 1, setB, 1, 0.01);
    }
    // The top face looks at the compare plate's bottom face 3 away.
    double top = 0.0;
    hvpexLibFace* face = reference->GetFace(1);
    for (int k = 0; k < face->GetFacetCount(); ++k)
        top += face->GetFacet(k)->GetThickness();
    state.counters["rc"] = rc;
    state.counters["facets"] = reference->GetFacetCount() + compare->GetFacetCount();
    state.counters["threads"] = hvpexThreadCount();
    state.counters["topMean"] = face->GetFacetCount() ? top / face->GetFacetCount() : 0.0;
}

} // namespace

BENCHMARK(BM_GapParallelPlates)->Arg(354)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
