// 2D section thickness on the section through the centre of the 1.3M-facet hollow sphere.
//   section2d_bench [--benchmark_filter=...]
// Argument: method (0 rays, 1 rolling circles). BM_Section2D cuts once and measures every edge per
// iteration; BM_RunSection2D is the whole 2D section as the tool runs it (cut, resample, measure), at the
// plane panel's finest resolution.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "hvpexEdge.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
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

hvpexLibrary& SphereLibrary() {
    static std::unique_ptr<hvpexLibrary> lib = [] {
        auto l = std::make_unique<hvpexLibrary>();
        hvpexTest::FillBody(*l->AddBody(0, nullptr, nullptr, 1.0), hvpexTest::HollowSphere(100.0, 90.0, 404));
        l->BuildSphereGrids();
        return l;
    }();
    return *lib;
}

void BM_RunSection2D(benchmark::State& state) {
    hvpexLibrary& lib = SphereLibrary();
    const int circle = static_cast<int>(state.range(0));
    // "Fine": 0.02 hundredths of the camera's radius, half the box diagonal.
    const double size = 0.0002 * 100.0 * std::sqrt(3.0);
    const hvpexVec3 point(0, 0, 0), normal(0.3, 0.2, 0.93);
    int rc = 0;
    for (auto _ : state)
        rc = lib.RunSection2D(point, normal, size, circle, nullptr);
    hvpexLibBody* body = lib.GetBody(0);
    int edges = 0;
    double lo = 1e9, hi = -1e9;
    for (int f = 0; f < body->GetSectionFaceCount(); ++f) {
        hvpexSectionFace* face = body->GetSectionFace(f);
        for (int l = 0; l <= face->GetInnerLoopCount(); ++l) {
            hvpexLoop* loop = l == 0 ? face->GetOuterLoop() : face->GetInnerLoop(l - 1);
            for (int k = 0; loop && k < loop->GetEdgeCount(); ++k) {
                const double t = loop->GetEdge(k)->GetThickness();
                lo = std::min(lo, t);
                hi = std::max(hi, t);
                ++edges;
            }
        }
    }
    state.counters["rc"] = rc;
    state.counters["edges"] = edges;
    // The wall is 10: both should read it.
    state.counters["min"] = lo;
    state.counters["max"] = hi;
    state.counters["facets"] = body->GetFacetCount();
}

} // namespace

BENCHMARK(BM_Section2D)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSection2D)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
