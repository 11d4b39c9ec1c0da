// The thickness checker's run on the 1.3M-facet hollow sphere (measuring, display pass, post-processing)
// beside the toolkit's bare run of the same method, and a facet pick on the measured sphere.
//   tck_check_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "CNativeTVDoc.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tckDoc.h"
#include "tckRenderer.h"
#include "tckTestCamera.h"
#include "tckView.h"
#include "tvDisplayPrecision.h"

#include <filesystem>
#include <memory>

namespace {
const hvpexTest::Soup& Sphere() {
    static hvpexTest::Soup sphere = hvpexTest::HollowSphere(100.0, 90.0, 404);
    return sphere;
}

// A model of the sphere whose run record goes to the temporary folder.
struct Model {
    CNativeTVDoc doc;
    tckTestView view;
    std::unique_ptr<tckDoc> toolDoc;
    Model() {
        doc.SetPathName((std::filesystem::temp_directory_path() / "tck_check_bench.tv").string());
        doc.AddView(&view);
        hvpexTest::FillBody(*doc.GetLibrary()->AddBody(0, nullptr, nullptr, 1.0), Sphere());
        toolDoc = std::make_unique<tckDoc>(&doc, nullptr);
        toolDoc->CreateView(&view);
    }
    ~Model() { std::filesystem::remove(doc.GetPathName() + ".tcklog"); }
};

void BM_ToolkitRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<hvpexLibrary>();
        hvpexTest::FillBody(*lib->AddBody(0, nullptr, nullptr, 1.0), Sphere());
        hvpexOperationParams params;
        state.ResumeTiming();
        if (lib->RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0) != 0)
            state.SkipWithError("analysis failed");
        lib->ApplyDisplayMode(&params);
        state.PauseTiming();
        lib.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ToolkitRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckerRun(benchmark::State& state) {
    tvSetDecimalPlaces(2);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model>();
        state.ResumeTiming();
        if (!model->toolDoc->Compute()) state.SkipWithError("check failed");
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckerRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Pick(benchmark::State& state) {
    tvSetDecimalPlaces(2);
    Model model;
    model.view.camera.nearZ = 200;
    model.view.camera.farZ = -200;
    if (!model.toolDoc->Compute()) state.SkipWithError("check failed");
    tckRenderer& renderer = static_cast<tckView*>(model.toolDoc->GetView(0))->GetRenderer();
    for (auto _ : state) {
        renderer.Probe(123, 456); // model (12.3, 45.6): on the outer shell
        if (!renderer.GetProbedFacet()) state.SkipWithError("pick missed");
    }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
