// Plane section of the 1.3-million-facet hollow sphere through its centre: the cut into section faces, and
// the cut with both loops meshed as the 3D section thickness does.
#include <benchmark/benchmark.h>

#include <memory>

#include "hvpexLibBody.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSolids.h"

namespace {

// Body and section grid are made on the first call, before the timed loop, and shared by all three
// benchmarks, so the times cover the cutting and not the grid.
hvpexLibBody* Sphere() {
    static std::unique_ptr<hvpexLibBody> body = [] {
        auto b = hvpexTest::BuildBody(hvpexTest::HollowSphere(100.0, 90.0, 404));
        b->BuildSectionGrid();
        return b;
    }();
    return body.get();
}

void Cut(benchmark::State& state, const hvpexVec3& normal, bool mesh) {
    hvpexLibBody* body = Sphere();
    int facets = 0;
    for (auto _ : state) {
        // The body is shared and keeps its section faces, so the previous ones are cleared first.
        // This small cost is part of the time.
        body->ClearSectionFaces();
        hvpexVec3 centre(0, 0, 0);
        if (body->CutByPlane(centre, normal) != 0) state.SkipWithError("cut failed");
        if (mesh) {
            // Starts from 0 in each iteration, so section_facets is the count of a single cut and
            // not a running total. It stays 0 when nothing is meshed.
            int counter = 0;
            if (body->MeshSectionFaces(&counter, 0.01) != 0) state.SkipWithError("mesh failed");
            facets = counter;
        }
    }
    state.counters["faces"] = body->GetSectionFaceCount();
    // Reads the first face only, and only if the cut gave one.
    state.counters["inner"] = body->GetSectionFaceCount() ? body->GetSectionFace(0)->GetInnerLoopCount() : 0;
    state.counters["section_facets"] = facets;
}

void BM_CutThroughCentre(benchmark::State& state) {
    Cut(state, {0, 0, 1}, false);
}
void BM_CutAndMeshThroughCentre(benchmark::State& state) {
    Cut(state, {0, 0, 1}, true);
}
void BM_CutAndMeshTilted(benchmark::State& state) {
    // An oblique plane, not lined up with the axes; the normal is passed without being scaled to
    // unit length.
    Cut(state, {1, 2, 3}, true);
}

} // namespace

BENCHMARK(BM_CutThroughCentre)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutAndMeshThroughCentre)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutAndMeshTilted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
