// Tessellation of recipe parts into a geometry file: BRepMesh in parallel, edge splitting to the step,
// orientation and surface data, and the file write (target: a 1M-triangle file in under 10 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "HVNTVRTessellator.h"
#include "HVNTVRWriteGeom.h"
#include "cadOcctPart.h"

namespace {

const char* kTube =
    "cylinder Shaft 0 0 0 0 0 1 20 60\ncylinder Bore 0 0 -1 0 0 1 16 62\ncut Tube Shaft Bore\n";
const char* kBracket = "box Plate 0 0 0 120 80 10\n"
                       "cylinder H1 20 20 -1 0 0 1 6 12\ncut P1 Plate H1\n"
                       "cylinder H2 100 20 -1 0 0 1 6 12\ncut P2 P1 H2\n"
                       "cylinder Boss 60 40 0 0 0 1 18 40\nfuse P3 P2 Boss\n"
                       "cylinder Bore 60 40 -1 0 0 1 10 42\ncut P4 P3 Bore\n"
                       "torus Fillet 60 40 10 0 0 1 18 3\nfuse Part P4 Fillet\n";

void Tessellate(benchmark::State& state, const char* recipe, double step) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    std::string error;
    if (!cadBuildRecipe(recipe, *doc, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "cad_tessellate_bench.tv").string();
    HVNTVRTessRequest request;
    request.sag = 0.01;
    request.step = step;
    int triangles = 0;
    for (auto _ : state) {
        HVNTVRDataGeom data;
        HVNTVRTessellator t;
        t.Run({doc->GetPart()->GetBody(0)->GetSolid()}, request, data);
        if (!HVNTVRWriteGeom::WriteGeomFile(path.c_str(), &data)) state.SkipWithError("write failed");
        triangles = data.record.triangleCount;
    }
    state.counters["triangles"] = triangles;
    std::filesystem::remove(path);
}

void BM_TessellateTube(benchmark::State& state) {
    Tessellate(state, kTube, state.range(0) / 100.0);
}
void BM_TessellateBracket(benchmark::State& state) {
    Tessellate(state, kBracket, state.range(0) / 100.0);
}

// Steps in hundredths of a millimetre; the smaller steps give about one million triangles.
BENCHMARK(BM_TessellateTube)->Arg(300)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TessellateBracket)->Arg(300)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
