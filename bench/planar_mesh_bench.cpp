// Planar meshing: 2D triangulation of a region with holes, its layer refinement, the surface mesh refiner
// and loop nesting, each over growing sizes so the growth of the cost shows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "hvmshTriangulation2d.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexMeshRecord.h"
#include "hvpexRefineSectionMesh.h"

namespace {

// A square of side 100 (the size the unit scale gives a model) with a 5 x 5 grid of square holes, whose
// subdivided boundaries hold about n points in all: half on the outer square, half on the holes.
struct Region {
    std::vector<double> outer = {0, 0, 100, 0, 100, 100, 0, 100};
    std::vector<std::vector<double>> holes;
    double spacing; // relative to the longest side
    explicit Region(int n) : spacing(8.0 / n) {
        const int k = 5;
        const double s = 4.0; // 25 holes of perimeter 16 match the outer perimeter 400
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) {
                double cx = 100.0 * (i + 1) / (k + 1), cy = 100.0 * (j + 1) / (k + 1);
                holes.push_back({cx - s / 2, cy - s / 2, cx + s / 2, cy - s / 2, cx + s / 2, cy + s / 2,
                                 cx - s / 2, cy + s / 2});
            }
    }
    void Load(hvmshTriangulation2d& m) const {
        m.SetOuterBoundary(outer.data(), 4);
        m.SetHoleCount(static_cast<int>(holes.size()));
        for (size_t h = 0; h < holes.size(); ++h)
            m.SetHole(holes[h].data(), 4, static_cast<int>(h));
    }
};

void BM_Triangulate(benchmark::State& state) {
    Region region(static_cast<int>(state.range(0)));
    int boundary = 0, triangles = 0, rc = 0;
    for (auto _ : state) {
        hvmshTriangulation2d m;
        region.Load(m);
        rc = m.Triangulate(region.spacing, 0.0, 1);
        boundary = static_cast<int>(m.GetOuterBoundary().size());
        for (int h = 0; h < m.GetHoleCount(); ++h)
            boundary += static_cast<int>(m.GetHole(h).size());
        triangles = m.GetTriangleCount();
    }
    if (rc) state.SkipWithError("triangulation failed");
    state.counters["boundary_points"] = boundary;
    state.counters["triangles"] = triangles;
    state.counters["per_point"] = benchmark::Counter(boundary, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

void BM_Refine2d(benchmark::State& state) {
    Region region(static_cast<int>(state.range(0)));
    int triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hvmshTriangulation2d m;
        region.Load(m);
        if (m.Triangulate(region.spacing, 0.0, 1)) state.SkipWithError("triangulation failed");
        state.ResumeTiming();
        m.Refine();
        triangles = m.GetTriangleCount();
    }
    state.counters["triangles"] = triangles;
    state.counters["per_triangle"] = benchmark::Counter(
        triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SurfaceRefine(benchmark::State& state) {
    // A square of side 100 in two triangles, refined to a target that gives about range(0) triangles.
    hvpexMeshRecord in;
    for (double p : {0.0, 0.0, 0.0, 100.0, 0.0, 0.0, 100.0, 100.0, 0.0, 0.0, 100.0, 0.0})
        in.points.push_back(p);
    in.indices = {0, 1, 2, 0, 2, 3};
    double target = 100.0 * std::sqrt(2.0 / static_cast<double>(state.range(0)));
    int triangles = 0;
    for (auto _ : state) {
        hvpexMeshRecord out;
        hvpexRefineSectionMesh(in, target, out);
        triangles = out.GetTriangleCount();
    }
    state.counters["triangles"] = triangles;
    state.counters["per_triangle"] = benchmark::Counter(
        triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoopNesting(benchmark::State& state) {
    // One outer wall of n points around 20 holes of n / 20 points each.
    const int n = static_cast<int>(state.range(0));
    auto circle = [](double cx, double cy, double r, int count) {
        auto loop = std::make_unique<hvpexLoop>();
        for (int i = 0; i < count; ++i) {
            double a = 2 * std::numbers::pi * i / count;
            loop->AppendPoint({cx + r * std::cos(a), cy + r * std::sin(a), 0.0});
        }
        loop->SetClosed(1);
        return loop;
    };
    std::vector<std::unique_ptr<hvpexLoop>> loops;
    loops.push_back(circle(0, 0, 100, n));
    for (int i = 0; i < 20; ++i)
        loops.push_back(circle(60 * std::cos(i * 0.314), 60 * std::sin(i * 0.314), 5, n / 20));
    for (auto _ : state) {
        hvpexLoopList list;
        for (auto& l : loops)
            list.Add(l.get());
        list.BuildNesting({0, 0, 1}, {0, 0, 0});
        benchmark::DoNotOptimize(loops[1]->GetParent());
    }
}

} // namespace

BENCHMARK(BM_Triangulate)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Boundary points; the layers fill the region at the boundary spacing (about 3k, 9k and 29k triangles).
BENCHMARK(BM_Refine2d)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceRefine)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopNesting)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
