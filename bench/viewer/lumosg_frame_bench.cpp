// Frame time of the 1.3M-facet hollow sphere as one smooth facet set, drawn by an off-screen
// view in each draw mode (the body graph of the model loader: branch, leaf, grey property).
#include <benchmark/benchmark.h>

#include "benchOffscreenView.h"
#include "hvpexTestSolids.h"
#include "lmoBranchNode.h"
#include "lmoNodeProperty.h"
#include "lmoSingleDataLeafNode.h"
#include "lmoSmoothFacets.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Built once: making the soup and the set takes longer than many frames.
class SphereView : public ILumoViewListener {
public:
    // Turns the soup into one facet set, hangs it under a leaf and a branch, and then opens the
    // view on that scene. view stays null when no off-screen view could be made.
    SphereView() {
        const hvpexTest::Soup soup = hvpexTest::HollowSphere(100.0, 90.0, 404);
        facets = new lmoSmoothFacets(static_cast<int>(soup.Size()));
        for (size_t i = 0; i < soup.Size(); ++i) {
            const auto& t = soup.triangles[i];
            const hvpexVec3 u = t[1] - t[0], v = t[2] - t[0];
            // The cross product of two edges is perpendicular to the triangle, and dividing by its
            // length makes it a unit normal. All three corners receive this same normal.
            hvpexVec3 n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
            n = n / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            float positions[9], normals[9];
            for (int c = 0; c < 3; ++c) {
                positions[3 * c] = static_cast<float>(t[static_cast<size_t>(c)].x);
                positions[3 * c + 1] = static_cast<float>(t[static_cast<size_t>(c)].y);
                positions[3 * c + 2] = static_cast<float>(t[static_cast<size_t>(c)].z);
                normals[3 * c] = static_cast<float>(n.x);
                normals[3 * c + 1] = static_cast<float>(n.y);
                normals[3 * c + 2] = static_cast<float>(n.z);
            }
            facets->AddData(static_cast<int>(i), positions, normals);
        }
        auto* leaf = new lmoSingleDataLeafNode();
        auto* grey = new lmoNodeProperty();
        const float colour[4] = {0.67f, 0.67f, 0.67f, 0.0f};
        grey->SetColor(colour);
        leaf->SetProperty(grey);
        leaf->SetData(facets);
        auto* root = new lmoBranchNode();
        root->AddChild(leaf);

        scene.AddNode(root, 1);
        // Minimum corner, then maximum corner, of a cube that just encloses a sphere of radius 100
        // around the origin.
        const double box[6] = {-100, -100, -100, 100, 100, 100};
        gl = std::make_unique<benchOffscreenView>(kWidth, kHeight, scene, this, box);
        view = gl->view.get();
    }

    void OnPresent() override {}
    void OnDraw() override { scene.Draw(view->GetRenderMode(), view->GetSelectionMask(), 1); }

    // Declared before gl because members are destroyed in reverse order: the view goes first,
    // while the scene it was given still exists.
    lmoScene scene;
    lmoSmoothFacets* facets = nullptr;
    std::unique_ptr<benchOffscreenView> gl;
    ILumoView* view = nullptr;
};

// The local static is built on the first call and shared by the runs of all draw modes, so its
// cost stays out of the timed loop.
SphereView& Sphere() {
    static SphereView sphere;
    return sphere;
}

void BM_SphereFrame(benchmark::State& state) {
    SphereView& sphere = Sphere();
    if (!sphere.view) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    // OpenGL calls act on the context current in this thread, so this must come before the drawing
    // and glFinish.
    sphere.view->MakeCurrent();
    sphere.view->SetRenderMode(static_cast<EnumLumoDrawWhat>(state.range(0)));
    for (auto _ : state) {
        sphere.view->Draw();
        // OpenGL may queue commands; waiting for them to finish makes the time cover the drawing
        // and not just its submission.
        glFinish();
    }
    state.counters["facets"] = sphere.facets->GetFacetCount();
    // Each facet has 3 corners with 3 position and 3 normal floats, 18 in all or 72 bytes: 1.3
    // million facets make 93.6 MB.
    state.counters["set_MB"] = sphere.facets->GetFacetCount() * 18.0 * sizeof(float) / 1e6;
}

} // namespace

// 3 shaded (the view's default), 1 hidden line, 2 flat.
BENCHMARK(BM_SphereFrame)
    ->ArgName("mode")
    ->Arg(3)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
