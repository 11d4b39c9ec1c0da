// Writing and reading the exchange file of a thickness result of about a million facets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

namespace {

// A plate whose top and bottom facets hold a result with each other as opposite facets.
std::unique_ptr<hvpexLibrary> MakeResult(int n) {
    auto lib = std::make_unique<hvpexLibrary>();
    hvpexLibBody* body = lib->AddBody(0, nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, hvpexTest::BoxPlate(1000, 1000, 2, n, n));
    // Face 0 is taken as the bottom and face 1 as the top, which depends on the order in which
    // BoxPlate numbers its faces.
    hvpexLibFace *bottom = body->GetFace(0), *top = body->GetFace(1);
    // Pairs facets by index and stops at the shorter face. For n = 500 each face has 2 x 500 x 500
    // = 500,000 facets, so nearly the whole body gets a result; the 4,000 side facets get none
    // here.
    for (int k = 0; k < bottom->GetFacetCount() && k < top->GetFacetCount(); ++k) {
        hvpexLibFacet *a = bottom->GetFacet(k), *b = top->GetFacet(k);
        a->SetThickness(2.0);
        b->SetThickness(2.0);
        // The link is set in both directions, between facets of the same body.
        a->SetOppositeFacet(b);
        b->SetOppositeFacet(a);
        a->SetContactDistance(0.1);
        b->SetContactDistance(0.1);
    }
    return lib;
}

// Both benchmarks use this one path, so they must not run at the same time; each removes the file
// when it ends.
std::string BenchPath() {
    return (std::filesystem::temp_directory_path() / "tavrin_exchange_bench.tvx").string();
}

void BM_WriteExchangeFile(benchmark::State& state) {
    auto lib = MakeResult(static_cast<int>(state.range(0)));
    hvpexImpExpData data;
    std::strcpy(data.version, "2.4");
    std::strcpy(data.main.analysisType, "ThicknessChecker");
    std::string path = BenchPath();
    for (auto _ : state)
        if (!lib->ExportFile(path.c_str(), &data)) state.SkipWithError("export failed");
    state.counters["facets"] = lib->GetBody(0)->GetFacetCount();
    std::remove(path.c_str());
}

void BM_ReadExchangeFile(benchmark::State& state) {
    std::string path = BenchPath();
    // Kept outside the block because the exported library is destroyed before the timed loop
    // starts.
    int facets = 0;
    {
        auto lib = MakeResult(static_cast<int>(state.range(0)));
        hvpexImpExpData data;
        std::strcpy(data.version, "2.4");
        std::strcpy(data.main.analysisType, "ThicknessChecker");
        lib->ExportFile(path.c_str(), &data);
        facets = lib->GetBody(0)->GetFacetCount();
    }
    for (auto _ : state) {
        // A fresh library for each pass, so that an import never adds to the bodies of the
        // previous one. Its construction is timed, its destruction is not.
        auto lib = std::make_unique<hvpexLibrary>();
        hvpexImpExpData data;
        if (!lib->ImportFile(path.c_str(), &data)) state.SkipWithError("import failed");
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
    }
    // This is the count of the exported body, not of what the import produced.
    state.counters["facets"] = facets;
    std::remove(path.c_str());
}

} // namespace

// 500 x 500 quads on top and bottom: 1,004,000 facets.
BENCHMARK(BM_WriteExchangeFile)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExchangeFile)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
