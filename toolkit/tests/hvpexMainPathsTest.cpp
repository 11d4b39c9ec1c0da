// Main paths of the facade and the driver that the other suites leave out: the facet display passes, hit
// classification by hand-built hits, faces of two patches, the flood's sliver rule, the refiner's swap and
// relaxation, and the grid cache.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hvpexErrorCode.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexLibrary.h"
#include "hvpexMeshRefiner.h"
#include "hvpexRefineEdge.h"
#include "hvpexRefineElement.h"
#include "hvpexRefineVertex.h"

using namespace hvpexGridTest;

namespace {

hvpexLibBody* AddSolid(hvpexLibrary& lib, const hvpexTest::Soup& soup) {
    hvpexLibBody* body = lib.AddBody(lib.GetBodyCount(), nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, soup);
    return body;
}

// Plates 1 and 3 thick, side by side in one body (face ids 0-5 and 10-15, so the second plate's bottom and
// top are the body's faces 6 and 7).
hvpexTest::Soup TwoPlates() {
    return Merge(hvpexTest::BoxPlate(10, 10, 1, 4, 4),
                 Translate(hvpexTest::BoxPlate(10, 10, 3, 4, 4), {20, 0, 0}, 10));
}

// The display mode picks the value the flags name; the thickness shows either plate's wall.
TEST(DisplayPasses, DisplayModeShowsTheValueItsFlagsName) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, TwoPlates());
    hvpexOperationParams run;
    ASSERT_EQ(lib.RunAnalysis(&run, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    for (hvpexLibFacet* f : Facets(body))
        f->ComputeVariation();
    // One facet with each flag, to see which pass highlights what.
    hvpexLibFacet* edged = body->GetFace(1)->GetFacet(0);
    hvpexLibFacet* steep = body->GetFace(7)->GetFacet(0);
    edged->SetEdgeFlag(1);
    steep->SetSteepFlag(1);

    enum Source { Thickness, Contact, ThicknessVariation, ContactVariation };
    struct Case {
        const char* name;
        int variation, contact, highlight;
        Source source;
        bool edgedLit, steepLit;
    };
    const Case cases[] = {
        {"thickness", 0, 0, 1, Thickness, true, true},
        {"thickness, no highlight", 0, 0, 0, Thickness, false, false},
        {"contact", 0, 1, 1, Contact, true, false},
        {"thickness variation", 1, 0, 1, ThicknessVariation, false, false},
        {"contact variation", 1, 1, 1, ContactVariation, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (hvpexLibFacet* f : Facets(body))
            f->SetHighlight(0);
        hvpexOperationParams params;
        params.variationDisplay = c.variation;
        params.contactDisplay = c.contact;
        params.highlight = c.highlight;
        lib.ApplyDisplayMode(&params);
        for (int face : {0, 1, 6, 7}) {
            const double wall = face < 6 ? 1.0 : 3.0;
            for (int k = 0; k < body->GetFace(face)->GetFacetCount(); ++k) {
                hvpexLibFacet* f = body->GetFace(face)->GetFacet(k);
                // Parallel walls: the contact lies straight across; the values of a face do not vary.
                const double expected[] = {wall, wall, 0.0, 0.0};
                EXPECT_NEAR(f->GetDisplayValue(), expected[c.source], 1e-9) << face << "/" << k;
            }
        }
        if (c.variation) {
            // Variations are shown whether or not they were computed: a facet without one shows -1.
            body->GetFace(2)->GetFacet(0)->SetVariations(-1.0, -1.0);
            lib.ApplyDisplayMode(&params);
            EXPECT_EQ(body->GetFace(2)->GetFacet(0)->GetDisplayValue(), -1.0);
        }
        EXPECT_EQ(edged->GetHighlight() != 0, c.edgedLit);
        EXPECT_EQ(steep->GetHighlight() != 0, c.steepLit);
    }
}

hvpexLibFacet* FacetAt(hvpexLibFace* face, double x, double y) {
    for (int k = 0; k < face->GetFacetCount(); ++k) {
        hvpexLibFacet* f = face->GetFacet(k);
        if (std::fabs(f->Centroid().x - x) < 0.2 && std::fabs(f->Centroid().y - y) < 0.2) return f;
    }
    return nullptr;
}

// Hits set by hand on a plate 1 thick of 1 x 1 cells, as a run would leave them.
TEST(HitClassification, EdgeFlagAndFaceSetFollowWhereTheHitLands) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 1, 4, 4));
    hvpexLibFace* bottom = body->GetFace(0);
    hvpexLibFace* top = body->GetFace(1);
    hvpexLibFace* side = body->GetFace(5); // x = 0
    // The bottom facet whose centroid is nearest (1/3, 2/3) and its partners.
    hvpexLibFacet* f = FacetAt(bottom, 1.0 / 3.0, 2.0 / 3.0);
    if (!f) f = FacetAt(bottom, 2.0 / 3.0, 1.0 / 3.0);
    ASSERT_NE(f, nullptr);
    hvpexLibFacet* sameFace =
        f->GetNeighbour(0)->GetFace() == bottom ? f->GetNeighbour(0) : f->GetNeighbour(1);
    ASSERT_EQ(sameFace->GetFace(), bottom);
    hvpexLibFacet* across = FacetAt(top, f->Centroid().x, f->Centroid().y);
    ASSERT_NE(across, nullptr);
    hvpexLibFacet* rimSide = nullptr; // a side facet sharing a corner with f
    for (int k = 0; k < side->GetFacetCount() && !rimSide; ++k)
        if (f->SharesVertexWith(side->GetFacet(k))) rimSide = side->GetFacet(k);
    ASSERT_NE(rimSide, nullptr);

    struct Case {
        const char* name;
        hvpexLibFacet* opposite;
        double value;
        int mode;
        bool edge, steep;
    };
    const Case cases[] = {
        // A ray that comes back to a facet of its own face at a shared corner reads a fold, not a wall.
        {"own face at a corner", sameFace, 0.5, 0, true, false},
        {"other face at a corner", rimSide, 0.5, 0, false, false},
        {"straight across", across, 1.0, 2, false, false},
        // Mode 2: a wall much thinner than the way to its contact point is steep.
        {"across, steep", across, 3.0, 2, false, true},
        {"across, steep, but mode 0", across, 3.0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->ResetMeasurePoint();
        f->SetThickness(c.value);
        f->SetOppositeFacet(c.opposite);
        f->SetContactDistance(1.0);
        f->ClassifyHit(c.mode, 0);
        EXPECT_EQ(f->GetEdgeFlag() != 0, c.edge);
        EXPECT_EQ(f->GetSteepFlag() != 0, c.steep);
    }
    f->SetOppositeFacet(nullptr);
    f->ClassifyHit(2, 0);
    EXPECT_EQ(f->GetEdgeFlag() + f->GetSteepFlag(), 0);

    // Face sets: the hit counts for a set that lists the hit facet's face ...
    f->SetThickness(1.0);
    f->SetOppositeFacet(across);
    hvpexLibFace* set = body->GetFace(3);
    set->ClearAdjacentFaces();
    EXPECT_EQ(f->HitsFaceSet(set), 0);
    set->AddAdjacentFace(top);
    EXPECT_EQ(f->HitsFaceSet(set), 1);
    // ... or, when it lands on the hit facet's face border, the face beyond that border.
    hvpexLibFacet* rimBottom =
        FacetAt(bottom, 1.0 / 3.0, 2.0 / 3.0) ? FacetAt(bottom, 1.0 / 3.0, 2.0 / 3.0) : f;
    hvpexLibFacet* rimTop = nullptr;
    for (int k = 0; k < top->GetFacetCount() && !rimTop; ++k) {
        hvpexLibFacet* g = top->GetFacet(k);
        for (int n = 0; n < 3; ++n)
            if (g->GetNeighbour(n) && g->GetNeighbour(n)->GetFace() == side && g->Centroid().y < 1.0)
                rimTop = g;
    }
    ASSERT_NE(rimTop, nullptr);
    rimBottom->SetOppositeFacet(rimTop);
    rimBottom->SetThickness(1.0);
    // A sphere centre beyond the rim: its nearest point on the top facet is on the rim edge.
    rimBottom->SetMeasurePoint(hvpexVec3(-0.5, rimTop->Centroid().y, 0.0));
    set->ClearAdjacentFaces();
    EXPECT_EQ(rimBottom->HitsFaceSet(set), 0);
    set->AddAdjacentFace(side);
    EXPECT_EQ(rimBottom->HitsFaceSet(set), 1);
    rimBottom->ResetMeasurePoint();
}

// A hit on an edge of the opposite facet reads the facets beyond that edge. On the plate of the test above,
// the rim edge from (0, 1, 0) to (0, 2, 0) has the bottom facet r on one side and the side facet opp on
// the other; f is a bottom facet with a corner of r and none of opp's (none at x = 0).
TEST(HitClassification, EdgeFlagAsksTheFacetsBeyondAnEdgeTheHitLandsOn) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 1, 4, 4));
    hvpexLibFace* bottom = body->GetFace(0);
    hvpexLibFace* side = body->GetFace(5); // x = 0
    auto onRim = [](const hvpexLibFacet* g) {
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const hvpexVec3& p = g->GetVertex(k)->Position();
            n += p.x == 0.0 && p.z == 0.0 && (p.y == 1.0 || p.y == 2.0);
        }
        return n == 2;
    };
    hvpexLibFacet *r = nullptr, *opp = nullptr, *f = nullptr;
    for (int k = 0; k < bottom->GetFacetCount(); ++k)
        if (onRim(bottom->GetFacet(k))) r = bottom->GetFacet(k);
    for (int k = 0; k < side->GetFacetCount(); ++k)
        if (onRim(side->GetFacet(k))) opp = side->GetFacet(k);
    ASSERT_TRUE(r && opp);
    for (int k = 0; k < bottom->GetFacetCount() && !f; ++k) {
        hvpexLibFacet* g = bottom->GetFacet(k);
        bool atRim = false;
        for (int v = 0; v < 3; ++v)
            atRim = atRim || g->GetVertex(v)->Position().x == 0.0;
        if (g != r && !atRim && g->FindSharedVertex(r)) f = g;
    }
    ASSERT_NE(f, nullptr);
    hvpexVec3 inside, offRim; // the side facet's centroid, and the middle of an edge of it off the rim
    opp->GetCentroid(inside);
    for (int k = 0; k < 3; ++k) {
        const hvpex3DEdge e = opp->GetEdge(k);
        if (e.first->Position().z + e.second->Position().z > 0.0)
            offRim = (e.first->Position() + e.second->Position()) * 0.5;
    }
    struct Case {
        const char* name;
        hvpexVec3 hit;
        bool edge;
    };
    const Case cases[] = {{"middle of the rim edge", hvpexVec3(0, 1.5, 0), true},
                          {"end of the rim edge", hvpexVec3(0, 2, 0), true},
                          {"inside the side facet", inside, false},
                          {"on an edge to another side facet", offRim, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At thickness 0 the hit is the measure point.
        f->SetMeasurePoint(c.hit);
        f->SetThickness(0.0);
        f->SetOppositeFacet(opp);
        f->ClassifyHit(0, 0);
        EXPECT_EQ(f->GetEdgeFlag() != 0, c.edge);
    }
}

std::mutex g_lock;
std::vector<int> g_stage2;
int g_stage3 = 0;

int Record(unsigned stage, int count) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (stage == 2) g_stage2.push_back(count);
    if (stage == 3) ++g_stage3;
    return 1;
}

// Two plates of thickness 1, cells x cells facets a side, side by side as one body whose faces carry the
// same ids: every face has two patches.
hvpexLibBody* AddTwinPlates(hvpexLibrary& lib, int cells) {
    hvpexTest::Soup a = hvpexTest::BoxPlate(10, 10, 1, cells, cells);
    return AddSolid(lib, Merge(a, Translate(a, {20, 0, 0}, 0)));
}

// The flood of a face of the twin plates reaches only its first patch; the remaining-facet pass measures
// the second after a second stage-2 report.
TEST(FaceFlood, SecondPatchIsMeasuredAfterASecondStage2Report) {
    for (const char* env : {"1", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(env ? env : "parallel");
        ScopedEnv e("TV_NUM_PROCESSORS", env);
        hvpexLibrary lib;
        hvpexLibBody* body = AddTwinPlates(lib, 4);
        lib.SetProgressCallback(&Record);
        g_stage2.clear();
        g_stage3 = 0;
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
        const int n = body->GetFacetCount();
        ASSERT_EQ(g_stage2.size(), 2u);
        EXPECT_EQ(g_stage2[0], n);
        EXPECT_EQ(g_stage2[1], n / 2);
        EXPECT_EQ(g_stage3, n);
        for (int face : {0, 1})
            for (int k = 0; k < body->GetFace(face)->GetFacetCount(); ++k)
                EXPECT_NEAR(body->GetFace(face)->GetFacet(k)->GetThickness(), 1.0, 1e-9);
    }
}

std::vector<std::array<long long, 3>> g_reports; // stage, count, thread

int RecordWithThread(unsigned stage, int count) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_reports.push_back(
        {stage, count, static_cast<long long>(std::hash<std::thread::id>{}(std::this_thread::get_id()))});
    return 1;
}

// What a progress bar reads from a run on one thread or all: after each stage-2 report of a total, one
// stage-3 report per facet measured, each count from 1 to the total and rising on its own thread, and the
// highest the number of facets the pass measured. The two plates' faces carry the same ids, so the flood
// measures half of the facets it announces and the remaining-facet pass the other half.
TEST(FaceFlood, MeasuringCountsRiseOnEachThreadAndReachTheTotal) {
    for (hvpexOperationFn op :
         {&hvpexLibrary::Op1RayThickness, &hvpexLibrary::Op5RayThickness, &hvpexLibrary::OpSphereThickness})
        for (const char* env : {"1", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(env ? env : "parallel");
            ScopedEnv e("TV_NUM_PROCESSORS", env);
            hvpexLibrary lib;
            hvpexLibBody* body = AddTwinPlates(lib, 24);
            lib.SetProgressCallback(&RecordWithThread);
            g_reports.clear();
            hvpexOperationParams params;
            ASSERT_EQ(lib.RunAnalysis(&params, op, 0, 0, nullptr, nullptr, 0), 0);
            const int n = body->GetFacetCount();
            std::vector<int> totals, reports, highest;
            std::map<long long, int> last; // per thread, in this pass
            for (const auto& [stage, count, thread] : g_reports) {
                if (stage == 2) {
                    totals.push_back(static_cast<int>(count));
                    reports.push_back(0);
                    highest.push_back(0);
                    last.clear();
                }
                if (stage != 3) continue;
                ASSERT_FALSE(totals.empty());
                ++reports.back();
                highest.back() = std::max(highest.back(), static_cast<int>(count));
                EXPECT_GE(count, 1);
                EXPECT_LE(count, totals.back());
                EXPECT_GT(count, last[thread]);
                last[thread] = static_cast<int>(count);
            }
            ASSERT_EQ(totals, (std::vector<int>{n, n / 2}));
            EXPECT_EQ(reports, (std::vector<int>{n / 2, n / 2}));
            EXPECT_EQ(highest, reports);
        }
}

// The face flood gives slivers -3 and does not count them.
TEST(FaceFlood, SliversGetTheirCodeAndNoReport) {
    for (const char* env : {"1", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(env ? env : "parallel");
        ScopedEnv e("TV_NUM_PROCESSORS", env);
        hvpexLibrary lib;
        // Long quads along the axis: the round walls are all slivers, the caps none.
        hvpexLibBody* body = AddSolid(lib, hvpexTest::Tube(10, 9.9, 10, 400));
        lib.SetProgressCallback(&Record);
        g_stage3 = 0;
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
        int slivers = 0;
        for (hvpexLibFacet* f : Facets(body)) {
            if (!f->IsSliver()) continue;
            ++slivers;
            EXPECT_EQ(f->GetThickness(), hvpexValueSliver);
        }
        EXPECT_EQ(slivers, body->GetFace(0)->GetFacetCount() + body->GetFace(1)->GetFacetCount());
        EXPECT_EQ(g_stage3, body->GetFacetCount() - slivers);
    }
}

// A later run whose operation asks for another cell size of the same grid type takes the cached grid.
TEST(GridCache, AnotherCellSizeReusesTheCachedGrid) {
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(20, 20, 2, 8, 8));
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op1RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    hvpexGrid* uniform = body->GetCurrentGrid();
    ASSERT_NE(uniform, nullptr);
    const double cell = uniform->GetCellSize();
    // Five rays ask for 0.5 x the mean longest edge where one ray asked for 0.45.
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::Op5RayThickness, 0, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(body->GetCurrentGrid(), uniform);
    EXPECT_EQ(uniform->GetCellSize(), cell);
    for (int face : {0, 1})
        for (int k = 0; k < body->GetFace(face)->GetFacetCount(); ++k)
            EXPECT_NEAR(body->GetFace(face)->GetFacet(k)->GetThickness(), 2.0, 1e-6);
    // The sphere's kd-tree is a grid of its own, and selecting the uniform type again finds the first.
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereThickness, 0, 0, nullptr, nullptr, 0), 0);
    EXPECT_NE(body->GetCurrentGrid(), uniform);
    EXPECT_EQ(body->SelectGrid(123.0, 0), 1);
    EXPECT_EQ(body->GetCurrentGrid(), uniform);
    EXPECT_EQ(uniform->GetCellSize(), cell);
}

struct Refined {
    hvpexMeshRefiner refiner;
    std::vector<hvpexRefineVertex*> v;
    explicit Refined(const std::vector<hvpexVec3>& pts, const std::vector<std::array<int, 3>>& tris) {
        for (const hvpexVec3& p : pts)
            v.push_back(refiner.GetMesh().FindOrAddVertex(p));
        for (const auto& t : tris)
            EXPECT_EQ(refiner.AddTriangle(v[t[0]], v[t[1]], v[t[2]]), 0);
        refiner.GetMesh().ReleaseVertexEdgeLists();
    }
    hvpexRefineEdge* InnerEdge() {
        for (int i = 0; i < refiner.GetMesh().GetEdgeCount(); ++i)
            if (refiner.GetMesh().GetEdge(i)->triangles[1]) return refiner.GetMesh().GetEdge(i);
        return nullptr;
    }
};

// A flat rhombus split along its long diagonal swaps to the short one; split along the short one it stays.
TEST(MeshRefiner, SwapTakesTheShorterDiagonalOfAFlatRhombus) {
    // 0 and 1 end the long diagonal (length 2), 2 and 3 the short one (0.4).
    const std::vector<hvpexVec3> pts = {{-1, 0, 0}, {1, 0, 0}, {0, 0.2, 0}, {0, -0.2, 0}};
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> tris;
        int a, b; // the diagonal afterwards
    };
    const Case cases[] = {{"long diagonal", {{0, 1, 2}, {1, 0, 3}}, 2, 3},
                          {"short diagonal", {{2, 3, 1}, {3, 2, 0}}, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refined r(pts, c.tris);
        ASSERT_EQ(r.refiner.SetTargetLength(10.0), 0); // nothing to split
        EXPECT_EQ(r.refiner.MarkFeatureEdges(0), 4);   // the four boundary edges
        testing::internal::CaptureStdout();
        r.refiner.Refine(0);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r.refiner.GetMesh().GetElementCount(), 2);
        hvpexRefineEdge* inner = r.InnerEdge();
        ASSERT_NE(inner, nullptr);
        EXPECT_TRUE((inner->vertices[0] == r.v[c.a] && inner->vertices[1] == r.v[c.b]) ||
                    (inner->vertices[0] == r.v[c.b] && inner->vertices[1] == r.v[c.a]));
        for (int e = 0; e < 2; ++e) {
            hvpexRefineElement* t = r.refiner.GetMesh().GetElement(e);
            EXPECT_GE(t->IndexOf(r.v[c.a]), 0);
            EXPECT_GE(t->IndexOf(r.v[c.b]), 0);
        }
    }
}

// A fold of 3 degrees is a feature at the default 2 degrees; relaxing at 5 degrees clears it only where a
// sliver meets it.
TEST(MeshRefiner, RelaxationClearsShallowFoldsAtSliversOnly) {
    const double s = std::sin(3.0 * M_PI / 180.0), c = std::cos(3.0 * M_PI / 180.0);
    struct Case {
        const char* name;
        double apexY; // 0.01: the upper triangle is a sliver
        double relaxAt;
        bool stillFeature;
    };
    const Case cases[] = {{"sliver, relaxed at 5", 0.01, 5.0, false},
                          {"sliver, relaxed at 2.5", 0.01, 2.5, true},
                          {"no sliver, relaxed at 5", 0.8, 5.0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Refined r({{0, 0, 0}, {1, 0, 0}, {0.5, k.apexY, 0}, {0.5, -0.5 * c, -0.5 * s}},
                  {{0, 1, 2}, {1, 0, 3}});
        ASSERT_EQ(r.refiner.MarkFeatureEdges(0), 5);
        hvpexRefineEdge* fold = r.InnerEdge();
        ASSERT_NE(fold, nullptr);
        ASSERT_TRUE(fold->HasFlag(hvpexRefineFeature));
        r.refiner.RelaxFeatureEdges(k.relaxAt);
        EXPECT_EQ(fold->HasFlag(hvpexRefineFeature) != 0, k.stillFeature);
    }
}

} // namespace
