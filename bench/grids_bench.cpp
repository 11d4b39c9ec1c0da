// Grid build and one ray per facet (from the centroid along the inward normal, as the one-ray
// operation fires) on the 1.3-million-facet hollow sphere, serially and on all cores.
#include <benchmark/benchmark.h>

#include <memory>
#include <omp.h>
#include <vector>

#include "hvpexGrid.h"
#include "hvpexLibFace.h"
#include "hvpexTestSolids.h"

namespace {

struct Model {
    // Owns the body whose facets the list below points to; the pointers stay good when the Model
    // is moved, since the body itself stays where it is.
    std::unique_ptr<hvpexLibBody> body;
    std::vector<hvpexLibFacet*> facets;
};

const Model& SphereModel() {
    // Built on the first call and then shared by all runs, so every grid type is measured on the
    // same facets.
    static Model m = [] {
        Model model;
        model.body = hvpexTest::BuildBody(hvpexTest::HollowSphere(100.0, 90.0, 404));
        for (int i = 0; i < model.body->GetFaceCount(); ++i)
            for (int k = 0; k < model.body->GetFace(i)->GetFacetCount(); ++k)
                model.facets.push_back(model.body->GetFace(i)->GetFacet(k));
        return model;
    }();
    return m;
}

// The driver's cell sizes: 0.45 x the mean longest edge for rays; the kd-tree ignores it.
double CellSize(int type) {
    return (type == hvpexGrid::Uniform ? 0.45 : 1.1) * SphereModel().body->MeanLongestEdge();
}

std::unique_ptr<hvpexGrid> Build(int type) {
    const Model& m = SphereModel();
    std::unique_ptr<hvpexGrid> g(hvpexCreateGrid(m.body.get(), CellSize(type), type));
    // All facets go in before the single Finalize call, and rays are cast only on the finished
    // grid. The grid works on the shared model's facets, which outlive it.
    for (hvpexLibFacet* f : m.facets)
        g->Insert(f);
    g->Finalize(nullptr);
    return g;
}

void BM_GridBuild(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    // Builds the model before timing starts; otherwise the first run would include it.
    SphereModel();
    for (auto _ : state) {
        auto g = Build(type);
        benchmark::DoNotOptimize(g.get());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["facets"] = static_cast<double>(SphereModel().facets.size());
}

void BM_OneRayPerFacet(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const bool parallel = state.range(1) != 0;
    const Model& m = SphereModel();
    // Built outside the loop, so only the rays are timed.
    auto g = Build(type);
    const long long n = static_cast<long long>(m.facets.size());
    long long hits = 0;
    for (auto _ : state) {
        // Reset for each pass, so the hit ratio describes one pass and cannot exceed 1 through
        // summing several.
        hits = 0;
        if (parallel) {
#pragma omp parallel for schedule(dynamic, 4096) reduction(+ : hits)
            for (long long i = 0; i < n; ++i) {
                hvpexLibFacet* f = m.facets[i];
                double d;
                // The comparison adds 1 for a hit and 0 for a miss. The distance d is local to the
                // iteration, so threads do not share it, and its value is not used; hits is summed
                // per thread and combined by the reduction.
                hits += g->CastRay(f->Centroid(), f->Normal(), nullptr, &d, f) != nullptr;
            }
        } else {
            for (long long i = 0; i < n; ++i) {
                hvpexLibFacet* f = m.facets[i];
                double d;
                hits += g->CastRay(f->Centroid(), f->Normal(), nullptr, &d, f) != nullptr;
            }
        }
        // Keeps the count observable, so the compiler cannot drop the casts as unused work.
        benchmark::DoNotOptimize(hits);
    }
    state.counters["threads"] = parallel ? omp_get_max_threads() : 1;
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(n);
    // The rate counts n rays per iteration. With UseRealTime it is divided by elapsed time, not
    // CPU time: 1.3 million rays in 0.5 s give 2.6 million per second, however many threads shared
    // them.
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Arguments: grid type (0 uniform, 2 kd-tree), and for rays 1 to run on all cores.
BENCHMARK(BM_GridBuild)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_OneRayPerFacet)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
