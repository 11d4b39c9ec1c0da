// The program's display mesh of the 1.3M-facet hollow sphere: building it from the toolkit's body on
// one thread (time, heap bytes per facet of the mesh and at the builder's peak), and drawing a frame
// of it off screen at 1024x768 in the view's plain pass, grey and coloured. lumosg_frame_bench draws
// the viewer's own shaded facets of the same model (mode 3) for comparison.
#include <benchmark/benchmark.h>

#include "benchHeap.h"
#include "benchOffscreenView.h"
#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvBuildDisplayMesh.h"
#include "tvDisplayMesh.h"
#include "tvDisplayPrecision.h"
#include "tvMeshBuilder.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

hvpexLibrary& Sphere() {
    static hvpexLibrary* library = [] {
        auto* lib = new hvpexLibrary();
        hvpexLibBody* body = lib->AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::HollowSphere(100.0, 90.0, 404));
        // Values rising with height, 0 to 5, so that a band colours the sphere in rings.
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i) {
                hvpexLibFacet* facet = body->GetFace(f)->GetFacet(i);
                facet->SetDisplayValue((facet->Centroid().z + 100.0) / 40.0);
            }
        return lib;
    }();
    return *library;
}

int FacetCount(const hvpexLibrary& lib) {
    return lib.GetBody(0)->GetFacetCount();
}

void BM_BuildDisplayMesh(benchmark::State& state) {
    hvpexLibrary& lib = Sphere();
    tvMeshBuilder builder(1e-5f, 90.0f);
    double meshBytes = 0.0, peakBytes = 0.0;
    for (auto _ : state) {
        const size_t before = benchHeapInUse.load();
        benchHeapPeak = before;
        auto mesh = tvBuildDisplayMesh(builder, lib);
        meshBytes = static_cast<double>(benchHeapInUse.load() - before);
        peakBytes = static_cast<double>(benchHeapPeak.load() - before);
        state.PauseTiming();
        mesh.reset();
        state.ResumeTiming();
    }
    const double facets = FacetCount(lib);
    state.counters["facets"] = facets;
    state.counters["mesh_bytes_per_facet"] = meshBytes / facets;
    state.counters["peak_bytes_per_facet"] = peakBytes / facets;
}

// An off-screen view that draws the display mesh as the 3D view's plain scene pass does.
class MeshView : public ILumoViewListener {
public:
    MeshView() {
        tvSetDecimalPlaces(2);
        tvMeshBuilder builder(1e-5f, 90.0f);
        mesh = tvBuildDisplayMesh(builder, Sphere());
        const double box[6] = {-100, -100, -100, 100, 100, 100};
        gl = std::make_unique<benchOffscreenView>(kWidth, kHeight, scene, this, box);
        view = gl->view.get();
    }

    void OnPresent() override {}
    void OnDraw() override {
        glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_ACCUM_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                     GL_LIGHTING_BIT | GL_POLYGON_STIPPLE_BIT);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        mesh->Draw(false);
        glPopAttrib();
    }

    lmoScene scene;
    std::unique_ptr<tvDisplayMesh> mesh;
    std::unique_ptr<benchOffscreenView> gl;
    ILumoView* view = nullptr;
};

MeshView& View() {
    static MeshView view;
    return view;
}

// Argument 0 grey, 1 coloured in a 10-colour band over the facets' values.
void BM_DisplayMeshFrame(benchmark::State& state) {
    MeshView& v = View();
    if (!v.view) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    v.view->MakeCurrent();
    if (state.range(0) == 1) {
        std::vector<tvTexel> colors;
        for (int i = 0; i < 10; ++i)
            colors.push_back({static_cast<uint8_t>(25 * i), 100, static_cast<uint8_t>(250 - 25 * i), 255});
        v.mesh->SetColors(colors, {0, 1, 2, 3, 4, 5}, false, false, false, 0, 0);
        v.mesh->EnableColors();
    } else {
        v.mesh->DisableColors();
    }
    v.view->Draw(); // compiles the display lists
    glFinish();
    for (auto _ : state) {
        v.view->Draw();
        glFinish();
    }
    state.counters["facets"] = v.mesh->GetFacetCount();
    state.counters["chunks"] = v.mesh->GetChunkCount();
    state.counters["vertices"] = v.mesh->GetVerticesAfter();
}

} // namespace

BENCHMARK(BM_BuildDisplayMesh)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DisplayMeshFrame)
    ->ArgName("colored")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
