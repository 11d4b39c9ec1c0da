// The thickness checker's run on the 1.3M-facet hollow sphere (measuring, display pass, post-processing)
// beside the toolkit's bare run of the same method, and a facet pick on the measured sphere. The whole
// check through the program (BM_CheckerProgram: loading the STL file, the ray method, post-processing,
// colouring and the exchange-file export) is set beside tv_analyze on the same file and method
// (BM_AnalyzeProgram, its own process); the target is at most 1.5 times its time.
//   tck_check_bench [--benchmark_filter=...]
#include "tvQuietOpeningHost.h"
#include <benchmark/benchmark.h>

#include "benchStl.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tckDoc.h"
#include "tckTool.h"
#include "tckRenderer.h"
#include "tckTestCamera.h"
#include "tckView.h"
#include "tvDisplayPrecision.h"
#include "tvExportResults.h"
#include "tvIPanelDlgColorBand.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvToolTestParts.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The sphere as a binary STL file, written once per run of the benchmark.
const std::string& SpherePath() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() /
                               ("tck_check_bench_" + std::to_string(getpid()) + ".stl"))
                                  .string();
        WriteBinaryStl(Sphere(), p);
        std::atexit([] { std::filesystem::remove(SpherePath()); });
        return p;
    }();
    return path;
}

// tv_analyze MODEL 1ray in a process of its own: wall time of the whole program, loading included.
void BM_AnalyzeProgram(benchmark::State& state) {
    std::string program = TAVRIN_ANALYZE_PROGRAM;
    std::string model = SpherePath(), method = "1ray";
    for (auto _ : state) {
        char* argv[] = {program.data(), model.data(), method.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tv_analyze failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_AnalyzeProgram)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// Four bands over the range, coloured into the display mesh as the colour-band panel does.
void ColourByThickness(tckDoc& toolDoc, tvModelDocument& model) {
    if (tvIPanelDlgColorBand* bands = toolDoc.GetColorBandPanel(); bands && bands->GetBandCount() > 0) {
        model.EnableMeshColors();
        return;
    }
    double min = 0, max = 0;
    toolDoc.GetRange(min, max);
    std::vector<double> boundaries;
    for (int i = 0; i <= 4; ++i)
        boundaries.push_back(min + (max - min) * i / 4);
    const std::vector<tvTexel> colors = {
        {255, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    model.ApplyMeshValues(colors, boundaries, false, false, false, tvRGB(255, 0, 0), tvRGB(0, 0, 255));
    model.EnableMeshColors();
}

// The check through the program: open the STL file, run the checker by its command (ray method,
// post-processing, panels), colour the display mesh and export the results to an exchange file.
void BM_CheckerProgram(benchmark::State& state) {
    tvSetDecimalPlaces(2);
    const std::string exported =
        (std::filesystem::temp_directory_path() / ("tck_check_bench_" + std::to_string(getpid()) + ".tvx"))
            .string();
    for (auto _ : state) {
        state.PauseTiming();
        tvStepLog log;
        tvRecordingFrame* frame = nullptr;
        auto app = std::make_unique<CNativeTVApp>(
            tvToolTestParts(&log, &frame, tvToolSlot::Thickness, tvToolOf<tckTool>()));
        auto doc = std::make_unique<tvModelDoc>();
        tvQuietOpeningHost host;
        if (!app->InitInstance({})) state.SkipWithError("no application");
        state.ResumeTiming();
        if (!doc->Model().OnOpenDocument(SpherePath(), host)) {
            state.SkipWithError("open failed");
            break;
        }
        doc->SetPathName(SpherePath());
        app->CreateToolDocs(doc.get());
        frame->activeDocument = doc.get();
        qmMetaTool* tool = app->FindTool("Thickness Checker");
        app->StartTool(tool, tckTool::kCmdRun);
        auto* toolDoc = static_cast<tckDoc*>(tool->GetActiveDoc());
        if (!toolDoc || !toolDoc->AreResultsValid()) {
            state.SkipWithError("check failed");
            break;
        }
        ColourByThickness(*toolDoc, doc->Model());
        if (!tvExportResults(*app, exported)) state.SkipWithError("export failed");
        state.PauseTiming();
        app->RemoveToolDocs(doc.get());
        app.reset();
        doc.reset();
        std::filesystem::remove(exported);
        std::filesystem::remove(SpherePath() + ".tcklog");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckerProgram)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv); // the checker's panels are widgets
    std::setlocale(LC_NUMERIC, "C");
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
