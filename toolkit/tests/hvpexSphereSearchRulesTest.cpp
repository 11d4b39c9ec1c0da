// The kd-tree's inscribed-sphere and clearance-sphere rules, measured where they decide the result: grouped
// and ungrouped revolved faces, a facet re-measured from a vertex, walls tessellated with slivers, and
// neighbours that only touch the clearance sphere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hvpexErrorCode.h"
#include "hvpexFaceSurface.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"

using namespace hvpexGridTest;

namespace {

void MarkRevolved(hvpexLibBody* body, int group, int sameSurfaceFlag, double radius) {
    hvpexFaceSurface s;
    s.type = 2;
    s.group = group;
    s.radius = radius;
    s.sameSurfaceFlag = sameSurfaceFlag;
    for (int i = 0; i < body->GetFaceCount(); ++i)
        body->GetFace(i)->SetSurface(s);
}

hvpexLibBody* AddSolid(hvpexLibrary& lib, const hvpexTest::Soup& soup) {
    hvpexLibBody* body = lib.AddBody(lib.GetBodyCount(), nullptr, nullptr, 1.0);
    hvpexTest::FillBody(*body, soup);
    return body;
}

// Only faces of one set group are one surface; group -1 is "none" and never matches, even itself.
TEST(SphereSearchRules, FaceRadiusIsTakenOnlyOnOneGroupedRevolvedSurface) {
    struct Case {
        const char* name;
        int group, sameSurfaceFlag;
        double radius; // of the sphere between the plate's faces 2 apart
    };
    const Case cases[] = {
        {"ungrouped", -1, 0, 1.0}, {"grouped, flag 0", 5, 0, 0.3}, {"grouped, flag 1", 5, 1, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(10, 10, 2, 10, 10));
        MarkRevolved(body.get(), c.group, c.sameSurfaceFlag, 0.3);
        auto g = MakeKdTree(body.get());
        hvpexLibFacet* f = body->GetFace(0)->GetFacet(44);
        hvpexOperationParams params;
        hvpexVec3 p = f->MeasurePoint(), q = p + f->Normal() * 2.0;
        EXPECT_NEAR(g->FindInscribedSphere(&params, f, &p, &q), c.radius, 1e-9);
    }
    // The whole run: the top of an ungrouped "revolved" plate reads its wall, not twice the face radius.
    // A sphere touching the top at a centroid a third of a cell from the rim meets the side wall first.
    hvpexLibrary lib;
    hvpexLibBody* body = AddSolid(lib, hvpexTest::BoxPlate(10, 10, 2, 10, 10));
    MarkRevolved(body, -1, 0, 0.3);
    hvpexOperationParams params;
    ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereThickness, 0, 0, nullptr, nullptr, 0), 0);
    hvpexLibFace* top = body->GetFace(1);
    for (int k = 0; k < top->GetFacetCount(); ++k) {
        hvpexLibFacet* f = top->GetFacet(k);
        const hvpexVec3& c = f->Centroid();
        double rim = std::min({c.x, c.y, 10.0 - c.x, 10.0 - c.y});
        EXPECT_NEAR(f->GetThickness(), std::min(2.0, 2.0 * rim), 1e-6) << k;
    }
}

// Re-measured from a vertex on a concave edge, a facet must not find its sphere on the wall across that
// edge, which touches the measuring point: the sphere then spans the arm, 1 wide.
TEST(SphereSearchRules, MarkedFacetPassesOverTheWallsAtItsVertex) {
    // L-shaped prism 6 high, arms 1 wide, its sides in six layers; side 3 is the wall x = 1 and side 2 the
    // wall y = 1 across the inner edge.
    const std::vector<std::pair<double, double>> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    hvpexTest::Soup caps = hvpexTest::Prism(l, 6.0, 0.5, 0.5), soup;
    for (size_t i = 0; i < caps.Size(); ++i)
        if (caps.faceIds[i] < 2)
            soup.Add(caps.triangles[i][0], caps.triangles[i][1], caps.triangles[i][2], caps.faceIds[i]);
    for (size_t i = 0; i < l.size(); ++i) {
        auto P = [&](size_t k, double z) {
            return hvpexVec3(l[k % l.size()].first, l[k % l.size()].second, z);
        };
        for (int z = 0; z < 6; ++z)
            soup.AddQuad(P(i, z), P(i + 1, z), P(i + 1, z + 1), P(i, z + 1), static_cast<int>(2 + i));
    }
    auto body = hvpexTest::BuildBody(soup);
    auto g = MakeKdTree(body.get());
    hvpexLibFace* wall = body->GetFace(2 + 3);
    hvpexLibFacet* f = nullptr;
    hvpexLibVertex* corner = nullptr;
    for (int k = 0; k < wall->GetFacetCount() && !f; ++k)
        for (int c = 0; c < 3; ++c) {
            const hvpexVec3& v = wall->GetFacet(k)->GetVertex(c)->Position();
            if (std::fabs(v.x - 1) < 1e-9 && std::fabs(v.y - 1) < 1e-9 && v.z > 1.0 && v.z < 5.0) {
                f = wall->GetFacet(k);
                corner = f->GetVertex(c);
            }
        }
    ASSERT_NE(f, nullptr) << "no facet of the wall x = 1 at the inner edge away from the ends";
    ASSERT_NEAR(f->Normal().x, -1.0, 1e-12);
    f->SetMeasurePointAtVertex(corner);
    hvpexOperationParams params;
    hvpexVec3 p = f->MeasurePoint(), q = p + f->Normal() * 1.0;
    f->SetMark(0);
    EXPECT_LT(g->FindInscribedSphere(&params, f, &p, &q), 0.25);
    f->SetMark(1);
    EXPECT_NEAR(g->FindInscribedSphere(&params, f, &p, &q), 0.5, 1e-9);
}

struct Walls {
    const char* name;
    hvpexTest::Soup soup;
    double wall, slack; // no sphere may be larger than the wall it sits in
};

// Slivers are no measuring points, but they are walls: a sphere must not grow through them.
TEST(SphereSearchRules, SpheresDoNotGrowThroughSliverWalls) {
    const Walls cases[] = {
        // Long quads along the axis: every facet of both round walls is a sliver.
        {"tube 10/9.9, 400 segments", hvpexTest::Tube(10, 9.9, 10, 400), 0.1, 0.001},
        {"tube 10/0.8, length 30", hvpexTest::Tube(10, 0.8, 30, 64), 9.2, 0.01},
    };
    for (const Walls& c : cases) {
        SCOPED_TRACE(c.name);
        hvpexLibrary lib;
        hvpexLibBody* body = AddSolid(lib, c.soup);
        int slivers = 0;
        for (hvpexLibFacet* f : Facets(body))
            slivers += f->IsSliver();
        ASSERT_GT(slivers, 0);
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereThickness, 0, 0, nullptr, nullptr, 0), 0);
        double largest = 0.0;
        for (hvpexLibFacet* f : Facets(body)) {
            if (f->IsSliver()) {
                EXPECT_EQ(f->GetThickness(), hvpexValueSliver);
                continue;
            }
            largest = std::max(largest, f->GetThickness());
        }
        EXPECT_LE(largest, c.wall + c.slack);
        // The tubes' caps are measured a third of the wall from the nearer round wall.
        EXPECT_GT(largest, 0.6 * c.wall);
    }
}

int BlockedCount(hvpexLibBody* body) {
    int blocked = 0;
    for (hvpexLibFacet* f : Facets(body))
        blocked += f->GetThickness() > 0.0;
    return blocked;
}

// A clearance sphere of diameter 2 fits outside a shell of outer radius 4.5 and in its cavity of radius 3.6:
// the neighbours that only touch it along the shared edge (the narrow facets near the poles) do not block
// it. One that enters it does.
TEST(SphereSearchRules, ClearanceSphereIsBlockedOnlyByWhatItEnters) {
    {
        hvpexLibrary lib;
        hvpexLibBody* body = AddSolid(lib, hvpexTest::HollowSphere(4.5, 3.6, 80));
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereClearance, 0, 0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(BlockedCount(body), 0);
    }
    struct Gap {
        double gap;
        bool blocked;
    };
    for (const Gap& c : {Gap{1.99, true}, Gap{2.01, false}}) {
        SCOPED_TRACE(c.gap);
        hvpexLibrary lib;
        // Plates 4 thick, so that the run keeps the model's units and the sphere its size.
        hvpexTest::Soup a = hvpexTest::BoxPlate(10, 10, 4, 5, 5);
        hvpexTest::Soup b = Translate(hvpexTest::BoxPlate(10, 10, 4, 5, 5), {0, 0, 4 + c.gap}, 10);
        hvpexLibBody* body = AddSolid(lib, Merge(a, b));
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereClearance, 0, 0, nullptr, nullptr, 0), 0);
        // The lower plate's top faces the upper plate's bottom; away from the rims the sphere meets only
        // them.
        hvpexLibFacet* f = body->GetFace(1)->GetFacet(24);
        EXPECT_EQ(f->GetThickness() > 0.0, c.blocked);
    }
}

// The run works at ten times the size of plates 1 thick; the clearance sphere must grow with them.
TEST(SphereSearchRules, ClearanceDiameterIsInModelUnitsOnAScaledModel) {
    struct Gap {
        double gap, value;
    };
    for (const Gap& c : {Gap{0.5, 2.0}, Gap{2.5, 0.0}}) {
        SCOPED_TRACE(c.gap);
        hvpexLibrary lib;
        hvpexTest::Soup a = hvpexTest::BoxPlate(10, 10, 1, 5, 5);
        hvpexTest::Soup b = Translate(hvpexTest::BoxPlate(10, 10, 1, 5, 5), {0, 0, 1 + c.gap}, 10);
        hvpexLibBody* body = AddSolid(lib, Merge(a, b));
        hvpexOperationParams params;
        ASSERT_EQ(lib.RunAnalysis(&params, &hvpexLibrary::OpSphereClearance, 0, 0, nullptr, nullptr, 0), 0);
        ASSERT_EQ(lib.GetImpl()->GetUnitScale(), 10.0);
        EXPECT_NEAR(body->GetFace(1)->GetFacet(24)->GetThickness(), c.value, 1e-9);
        EXPECT_EQ(params.clearanceDiameter, 2.0); // the caller's record is left as it was
    }
}

} // namespace
