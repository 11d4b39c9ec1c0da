// How the inscribed sphere and the clearance sphere grow with the tessellation, and how they spread over
// the threads, on a body of one face (an STL import).
//   sphere_growth_bench [--benchmark_filter=...]
// Model: the hollow sphere of outer radius 10 and inner 8 as a binary STL, read as the program reads it;
// bands 100 / 200 / 400: 79,200 / 318,400 / 1,276,800 facets. Arguments: method (0 sphere, 1 clearance at the
// default diameter), bands, threads. Counters: us_per_facet of the whole RunAnalysis and of its measuring
// alone (after the grid build), and on a run of more than one thread the efficiency T1 / (threads x T), from
// the one-thread run of the same case earlier in the same process (run the 1-thread case first).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <omp.h>
#include <string>
#include <tuple>
#include <unistd.h>

#include "benchHollowSphere.h"
#include "benchStl.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

namespace {

using namespace benchRun;

const std::string& ModelPath(int bands) {
    return benchRun::HollowSphereStl("tavrin_growth_hollow_sphere_", bands);
}

// Seconds of the one-thread runs, by method and bands: the base of the efficiency counters.
std::map<std::tuple<int, int>, std::pair<double, double>>& SerialSeconds() {
    static std::map<std::tuple<int, int>, std::pair<double, double>> seconds;
    return seconds;
}

void BM_SphereGrowth(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const int bands = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    const std::string& path = ModelPath(bands);
    SetThreads(threads);
    const hvpexOperationFn ops[] = {&hvpexLibrary::OpSphereThickness, &hvpexLibrary::OpSphereClearance};
    double whole = 0.0, measuring = 0.0;
    int facets = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<hvpexLibrary>();
        hvpexLibBody* body = lib->AddBody(0, nullptr, path.c_str(), 1.0);
        if (!body) {
            state.SkipWithError("read failed");
            break;
        }
        facets = body->GetFacetCount();
        hvpexOperationParams params;
        lib->SetProgressCallback(&NoteGridDone);
        g_gridSeen = false;
        state.ResumeTiming();
        auto t0 = clock_type::now();
        int rc = lib->RunAnalysis(&params, ops[method], 0, 0, nullptr, nullptr, 0);
        auto t1 = clock_type::now();
        state.PauseTiming();
        if (rc != 0) state.SkipWithError("analysis failed");
        whole += Seconds(t0, t1);
        measuring += Seconds(g_gridSeen ? g_gridDone : t0, t1);
        ++runs;
        lib.reset();
        state.ResumeTiming();
    }
    if (runs == 0 || facets == 0) return;
    whole /= runs;
    measuring /= runs;
    state.counters["facets"] = facets;
    state.counters["us_per_facet"] = 1e6 * whole / facets;
    state.counters["measure_us_per_facet"] = 1e6 * measuring / facets;
    auto key = std::make_tuple(method, bands);
    if (threads == 1) {
        SerialSeconds()[key] = {whole, measuring};
        return;
    }
    auto it = SerialSeconds().find(key);
    if (it == SerialSeconds().end()) return;
    state.counters["efficiency"] = it->second.first / (threads * whole);
    state.counters["measure_efficiency"] = it->second.second / (threads * measuring);
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int method : {0, 1})
        for (int bands : {100, 200, 400})
            for (int threads : {1, 8})
                b->Args({method, bands, threads});
}

BENCHMARK(BM_SphereGrowth)
    ->Apply(Cases)
    ->ArgNames({"method", "bands", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
