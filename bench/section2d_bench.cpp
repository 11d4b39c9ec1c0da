// 2D section thickness on the section through the centre of the 1.3M-facet hollow sphere.
//   section2d_bench [--benchmark_filter=...]
// Argument: method (0 rays, 1 rolling circles). The cut is made once; each iteration measures every edge.
#include <benchmark/benchmark.h>

#include <memory>

#include "hvpexLibBody.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"
#include "hvpexTestSolids.h"

namespace {

const double kSize = 0.05;

hvpexLibBody& CutSphere() {
    static std::unique_ptr<hvpexLibBody> body = [] {
        auto b = hvpexTest::BuildBody(hvpexTest::HollowSphere(100.0, 90.0, 404));
        b->BuildSectionGrid();
        // Tilted, so that the plane runs through no vertex ring.
        hvpexVec3 point(0, 0, 0), normal(0.3, 0.2, 0.93);
        b->CutByPlane(point, normal);
        return b;
    }();
    return *body;
}

void BM_Section2D(benchmark::State& state) {
    hvpexLibBody& body = CutSphere();
    const int circle = static_cast<int>(state.range(0));
    int rc = 0;
    for (auto _ : state)
        rc = body.MeasureSections2D(kSize, circle, nullptr);
    int edges = 0;
    for (int f = 0; f < body.GetSectionFaceCount(); ++f) {
        hvpexSectionFace* face = body.GetSectionFace(f);
        edges += face->GetOuterLoop() ? face->GetOuterLoop()->GetEdgeCount() : 0;
        for (int k = 0; k < face->GetInnerLoopCount(); ++k)
            edges += face->GetInnerLoop(k)->GetEdgeCount();
    }
    state.counters["rc"] = rc;
    state.counters["faces"] = body.GetSectionFaceCount();
    state.counters["edges"] = edges;
    state.counters["facets"] = body.GetFacetCount();
}

} // namespace

BENCHMARK(BM_Section2D)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
