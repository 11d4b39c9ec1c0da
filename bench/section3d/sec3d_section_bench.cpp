// The 3D section tool on the 1.3M-facet hollow sphere at Fine resolution (0.02 % of the camera radius):
// the section through the centre cut, meshed and measured by the toolkit and coloured into the tool's
// drawing arrays; and one frame of it off screen at 1024x768, the arrays built and drawn as the tool's
// view does every frame.
#include <benchmark/benchmark.h>

#include "Sec3DSectionMesh.h"
#include "benchOffscreenView.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
const double kBox[6] = {-100, -100, -100, 100, 100, 100};

// Fine: 0.02 / 100 of the camera radius, half the box diagonal.
double FineMeshSize() {
    // The box diagonal is sqrt(120000) = 346.4, so the radius is 173.2 and the size about 0.0346.
    return 0.02 / 100.0 * std::sqrt(3.0 * 200.0 * 200.0) / 2.0;
}

// Built on the first call and then shared by both benchmarks, each of which replaces the section
// in it. It is deliberately left undeleted, so no destructor runs at exit.
hvpexLibrary& Sphere() {
    static hvpexLibrary* library = [] {
        auto* lib = new hvpexLibrary();
        hvpexLibBody* body = lib->AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::HollowSphere(100.0, 90.0, 404));
        lib->BuildSphereGrids();
        return lib;
    }();
    return *library;
}

// Cuts through the origin across z and returns 0 on success. The callers pass the same normal on
// to Sec3DBuildSectionMesh, so a change here has to be made there too.
int Section(hvpexLibrary& lib) {
    return lib.RunSection3D({0, 0, 0}, {0, 0, 1}, FineMeshSize(), nullptr);
}

void BM_FineSectionCutMeshMeasureColour(benchmark::State& state) {
    tvSetDecimalPlaces(2);
    hvpexLibrary& lib = Sphere();
    Sec3DSectionMesh mesh;
    Sec3DColoring coloring;
    coloring.hasResults = true;
    for (auto _ : state) {
        if (Section(lib) != 0) state.SkipWithError("section failed");
        lib.ShowSectionFacetThickness();
        Sec3DBuildSectionMesh(&lib, coloring, {0, 0, 1}, mesh);
    }
    state.counters["section_facets"] = mesh.TriangleCount();
}

// Cuts the section once in the constructor and then rebuilds and draws its arrays in every OnDraw.
// If the section fails, view stays null, which the benchmark checks before drawing.
class SectionView : public ILumoViewListener {
public:
    SectionView() {
        tvSetDecimalPlaces(2);
        if (Section(Sphere()) != 0) return;
        gl = std::make_unique<benchOffscreenView>(kWidth, kHeight, scene, this, kBox);
        view = gl->view.get();
    }
    void OnPresent() override {}
    void OnDraw() override {
        Sec3DColoring coloring;
        coloring.hasResults = true;
        Sec3DBuildSectionMesh(&Sphere(), coloring, {0, 0, 1}, mesh);
        // Saves the enable flags and the lighting state, which glPopAttrib restores. The client
        // arrays are not part of this stack, so they are switched off by hand after the draw.
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_DEPTH_TEST);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // GL keeps only the addresses and reads the data in glDrawArrays, so mesh must not change
        // between these calls and the draw.
        glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
        glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
        glColorPointer(4, GL_FLOAT, 0, mesh.colors.data());
        glDrawArrays(GL_TRIANGLES, 0, 3 * mesh.TriangleCount());
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glPopAttrib();
    }

    // Declared before gl, so it is destroyed after the view that was given it.
    lmoScene scene;
    Sec3DSectionMesh mesh;
    std::unique_ptr<benchOffscreenView> gl;
    ILumoView* view = nullptr;
};

void BM_FineSectionFrame(benchmark::State& state) {
    // The benchmark library may call this function several times to settle the iteration count;
    // being static, the view and its section are made only once.
    static SectionView v;
    if (!v.view) {
        state.SkipWithError("no section or no off-screen GL context");
        return;
    }
    v.view->MakeCurrent();
    // One frame before the timing starts, so that first-time costs of the driver are not measured.
    v.view->Draw();
    glFinish();
    for (auto _ : state) {
        v.view->Draw();
        // Waits until the frame is really drawn; without it the loop could time no more than the
        // queuing of commands.
        glFinish();
    }
    state.counters["section_facets"] = v.mesh.TriangleCount();
}

} // namespace

BENCHMARK(BM_FineSectionCutMeshMeasureColour)->Unit(benchmark::kMillisecond)->Iterations(3);
// Wall time, because waiting for GL to finish need not show up as CPU time.
BENCHMARK(BM_FineSectionFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
