// Locating critical regions on the 1.3M-facet hollow sphere whose outer shell carries a thin band of
// 10,000 separate patches (100 latitudes x 100 longitudes between 60 degrees south and north), and
// filling the region list control with them: the target is under 2 s for both. And the 2D section's
// flood of seed edges over their end points.
//   cmake --build build --target critical_bench && build/bench/critical_bench
#include <benchmark/benchmark.h>

#include "qmMetaTool.h"
#include "sec2dCriticalRegionList.h"
#include "tckCriticalRegionList.h"
#include "tvCriticalRegionHost.h"
#include "tvCriticalRegionListCtrl.h"

#include "hvpexEdge.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
constexpr int kCells = 100;
constexpr double kBand = 60.0;

struct Host : tvICriticalRegionHost {
    hvpexLibrary* library = nullptr;
    hvpexLibrary* GetLibrary() override { return library; }
    bool IsToolRunning() override { return true; }
    ILumoCamera* GetActiveCamera() override { return nullptr; }
    void RedrawActiveView() override {}
    void DisableMeshColors() override {}
    bool GetTwoPass() override { return false; }
};

// The tool whose list the control shows.
struct Tool : qmMetaTool {
    Tool() : qmMetaTool(nullptr) {}
    void GetName(std::string& out) const override { out = "bench"; }
    void Start(int) override {}
    tvICriticalRegionList* GetCriticalRegionList() override { return list; }
    tvICriticalRegionList* list = nullptr;
};

// 0.5 inside the middle of every band cell, 10 elsewhere: patches well apart from each other.
double Value(const hvpexVec3& c) {
    const double pi = std::acos(-1.0);
    const double lat = std::asin(c.z / c.Length()) * 180.0 / pi;
    const double lon = std::atan2(c.y, c.x) * 180.0 / pi + 180.0;
    if (std::fabs(lat) >= kBand) return 10.0;
    const double u = (lat + kBand) / (2 * kBand / kCells), v = lon / (360.0 / kCells);
    const double fu = u - std::floor(u), fv = v - std::floor(v);
    return fu > 0.25 && fu < 0.75 && fv > 0.25 && fv < 0.75 ? 0.5 : 10.0;
}

struct Scene {
    hvpexLibrary library;
    Host host;
    Scene() {
        hvpexLibBody* body = library.AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::HollowSphere(100.0, 90.0, 404));
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            hvpexLibFace* face = body->GetFace(f);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                facet->SetDisplayValue(face->Id() == 0 ? Value(facet->Centroid()) : 10.0);
            }
        }
        host.library = &library;
    }
};

void BM_LocateAndFill(benchmark::State& state) {
    tvSetDecimalPlaces(2);
    static Scene scene;
    tckCriticalRegionList list(&scene.host);
    Tool tool;
    tool.list = &list;
    tvCriticalRegionListCtrl control(&tool);
    control.CreateColumns();
    int regions = 0;
    for (auto _ : state) {
        control.Empty();
        list.Clear();
        list.FindBelow(1.0f);
        list.RemoveSmallerThan(0.0);
        control.FillAll();
        regions = list.GetCount();
    }
    if (regions != kCells * kCells) state.SkipWithError("not one region per patch");
    state.counters["regions"] = regions;
    state.counters["rows"] = control.rowCount();
}
BENCHMARK(BM_LocateAndFill)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Locate(benchmark::State& state) {
    tvSetDecimalPlaces(2);
    static Scene scene;
    tckCriticalRegionList list(&scene.host);
    for (auto _ : state) {
        list.Clear();
        list.FindBelow(1.0f);
    }
    state.counters["regions"] = list.GetCount();
}
BENCHMARK(BM_Locate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 2D section's flood over seed edges: state.range(0) chains of 10 edges each, end to end within a
// chain and apart between chains; it grows with the seeds (a walk over all seeds would square them).
void BM_Section2DFlood(benchmark::State& state) {
    const int chains = static_cast<int>(state.range(0));
    std::vector<hvpexEdge> edges(static_cast<size_t>(chains) * 10);
    for (int c = 0; c < chains; ++c)
        for (int k = 0; k < 10; ++k)
            edges[size_t(c) * 10 + size_t(k)].SetPoints({double(k), 2.0 * c, 0}, {k + 1.0, 2.0 * c, 0});
    std::vector<const hvpexEdge*> seeds;
    for (const hvpexEdge& e : edges)
        seeds.push_back(&e);
    size_t regions = 0;
    for (auto _ : state)
        regions = tvFloodEdgeSeeds(seeds).size();
    if (regions != size_t(chains)) state.SkipWithError("not one region per chain");
    state.counters["seeds"] = double(seeds.size());
}
BENCHMARK(BM_Section2DFlood)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
