// The measuring operations on solids of known wall thickness.
#include <gtest/gtest.h>

#include <cmath>

#include "hvpex1RayThickness.h"
#include "hvpex5RayThickness.h"
#include "hvpexDisplayRecord.h"
#include "hvpexGridTestHelpers.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexPtrArray.h"
#include "hvpexSectionThickness.h"
#include "hvpexSphereClearance.h"
#include "hvpexSphereThickness.h"
#include "hvpexTestMath.h"

using namespace hvpexGridTest;

namespace {

using hvpexTest::kPi;

// Facets of a face whose centroid lies at least `margin` inside the xy rectangle [0, sx] x [0, sy].
std::vector<hvpexLibFacet*> Interior(hvpexLibBody* body, int face, double sx, double sy, double margin) {
    std::vector<hvpexLibFacet*> out;
    hvpexLibFace* f = body->GetFace(face);
    for (int k = 0; k < f->GetFacetCount(); ++k) {
        const hvpexVec3& c = f->GetFacet(k)->Centroid();
        if (c.x > margin && c.x < sx - margin && c.y > margin && c.y < sy - margin)
            out.push_back(f->GetFacet(k));
    }
    return out;
}

std::unique_ptr<hvpexGrid> RayGrid(hvpexLibBody* body) {
    return MakeGrid(body, hvpexGrid::Uniform, 0.45 * body->MeanLongestEdge());
}
std::unique_ptr<hvpexGrid> KdGrid(hvpexLibBody* body) {
    return MakeGrid(body, hvpexGrid::KdTree, 1.1 * body->MeanLongestEdge());
}

// A facet with the given corners in a body of its own.
std::unique_ptr<hvpexLibBody> OneFacet(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c) {
    auto body = std::make_unique<hvpexLibBody>(0, nullptr);
    hvpexLibFace* face = body->AddFace(0, 1);
    face->AddFacet(body->AddVertex(a.x, a.y, a.z, 0), body->AddVertex(b.x, b.y, b.z, 0),
                   body->AddVertex(c.x, c.y, c.z, 0), 0, 0);
    body->BuildTopology();
    return body;
}

} // namespace

TEST(Operations, PlateThicknessByEveryMethod) {
    const double t = 2.0;
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, t, 10, 10));
    auto uniform = RayGrid(body.get());
    auto kd = KdGrid(body.get());
    hvpexOperationParams params;
    for (int face : {0, 1}) {
        for (hvpexLibFacet* f : Interior(body.get(), face, 20, 20, t)) {
            hvpex1RayThickness one;
            one.Run(&params, uniform.get(), f);
            EXPECT_NEAR(f->GetThickness(), t, 1e-12);
            ASSERT_NE(f->GetOppositeFacet(), nullptr);
            EXPECT_EQ(f->GetOppositeFacet()->GetFace()->Id(), 1 - face);

            hvpex5RayThickness five;
            five.Run(&params, uniform.get(), f);
            EXPECT_NEAR(f->GetThickness(), t, 1e-12);

            // The kd-tree's sphere search meets the opposite plane at t/2 in its first step.
            f->ResetResult();
            hvpexSphereThickness sphere;
            sphere.Run(&params, kd.get(), f);
            EXPECT_NEAR(f->GetThickness(), t, 1e-12);

            // On a cell grid the bisection ends within its tolerance, half the minimum.
            f->ResetResult();
            sphere.Run(&params, uniform.get(), f);
            EXPECT_NEAR(f->GetThickness(), t, params.minThickness + 1e-9);
        }
    }
}

TEST(Operations, ThinnerThanTheMinimumStoresZero) {
    // A 0.008 wall with the minimum 0.01.
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(1, 1, 0.008, 10, 10));
    auto uniform = RayGrid(body.get());
    auto kd = KdGrid(body.get());
    hvpexOperationParams params;
    hvpexLibFacet* f = Interior(body.get(), 0, 1, 1, 0.3).front();
    hvpex1RayThickness().Run(&params, uniform.get(), f);
    EXPECT_EQ(f->GetThickness(), 0.0);
    EXPECT_NE(f->GetOppositeFacet(), nullptr);
    f->ResetResult();
    hvpexSphereThickness().Run(&params, kd.get(), f);
    EXPECT_EQ(f->GetThickness(), 0.0);
    // With an estimate (a neighbour's value) the sphere path compares 2r too.
    f->ResetResult();
    f->SetThickness(0.008);
    hvpexSphereThickness().Run(&params, kd.get(), f);
    EXPECT_EQ(f->GetThickness(), 0.0);
}

TEST(Operations, NoOppositeWallGivesMinusTwo) {
    // A box without its top: rays up from the bottom leave the body.
    hvpexTest::Soup open;
    hvpexTest::Soup plate = hvpexTest::BoxPlate(10, 10, 4, 5, 5);
    for (size_t i = 0; i < plate.Size(); ++i)
        if (plate.faceIds[i] != 1)
            open.Add(plate.triangles[i][0], plate.triangles[i][1], plate.triangles[i][2], plate.faceIds[i]);
    auto body = hvpexTest::BuildBody(open);
    auto uniform = RayGrid(body.get());
    auto kd = KdGrid(body.get());
    hvpexOperationParams params;
    // The bottom facet nearest the wall x = 0, half-way along it.
    hvpexLibFacet* f = nullptr;
    for (int k = 0; k < body->GetFace(0)->GetFacetCount(); ++k) {
        hvpexLibFacet* g = body->GetFace(0)->GetFacet(k);
        if (g->Centroid().y > 4 && g->Centroid().y < 6 && (!f || g->Centroid().x < f->Centroid().x)) f = g;
    }
    ASSERT_NE(f, nullptr);
    f->SetOppositeFacet(body->GetFace(1)->GetFacet(0));
    hvpex1RayThickness().Run(&params, uniform.get(), f);
    EXPECT_EQ(f->GetThickness(), -2.0);
    EXPECT_EQ(f->GetOppositeFacet(), nullptr);
    f->ResetResult();
    hvpexSphereThickness().Run(&params, kd.get(), f);
    EXPECT_EQ(f->GetThickness(), -2.0);

    // Five rays: -2 while every tilted hit (on a side wall, 90 degrees off) is refused by the 75 degrees.
    f->ResetResult();
    hvpex5RayThickness().Run(&params, uniform.get(), f);
    EXPECT_EQ(f->GetThickness(), -2.0);
    // A wide acceptance angle takes the side wall's hit along a tilted ray.
    params.acceptanceAngle = 95.0;
    hvpex5RayThickness().Run(&params, uniform.get(), f);
    EXPECT_GT(f->GetThickness(), 0.0);
    ASSERT_NE(f->GetOppositeFacet(), nullptr);
    EXPECT_NE(f->GetOppositeFacet()->GetFace()->Id(), 0);
}

TEST(Operations, NormalRayIsTakenWhateverItsAngle) {
    // Acceptance angle 0 refuses every tilted hit; the normal ray still measures the plate.
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto uniform = RayGrid(body.get());
    hvpexOperationParams params;
    params.acceptanceAngle = 0.0;
    params.detail = 1;
    hvpexLibFacet* f = Interior(body.get(), 0, 20, 20, 2).front();
    hvpex5RayThickness().Run(&params, uniform.get(), f);
    EXPECT_NEAR(f->GetThickness(), 2.0, 1e-12);
    const hvpexDisplayRecord* r = f->GetDisplayRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->directionIndex, 0);
    EXPECT_NEAR(r->angle, 0.0, 1e-9); // 180 minus the 180 degrees between opposed normals
    EXPECT_NEAR(r->hit.z, 2.0, 1e-12);
    EXPECT_NE(r->secondDirection.x, hvpexDisplayRecord::kUnset);
}

TEST(Operations, FiveRayDirections) {
    struct Case {
        hvpexVec3 a, b, c, t1, t2;
    } cases[] = {
        // normal (0, 0, -1): tangents x and y
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        // normal (0.6, 0.8, 0): t1 = unit(1, -0.75, 0), t2 = unit(t1 x n)
        {{0, 0, 0}, {0, 0, 1}, {0.8, -0.6, 0}, {0.8, -0.6, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        auto body = OneFacet(c.a, c.b, c.c);
        hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
        hvpexDirectionList dirs;
        hvpex5RayThickness().GetDirections(f, &dirs);
        ASSERT_EQ(dirs.GetCount(), 5);
        hvpexVec3 n = f->Normal();
        hvpexVec3 expect[5] = {n, n + c.t1, n + c.t2, n - c.t1, n - c.t2};
        for (int i = 0; i < 5; ++i) {
            hvpexNormalize(expect[i]);
            const hvpexVec3& d = *dirs.At<hvpexVec3>(i);
            EXPECT_NEAR(d.x, expect[i].x, 1e-12) << i;
            EXPECT_NEAR(d.y, expect[i].y, 1e-12) << i;
            EXPECT_NEAR(d.z, expect[i].z, 1e-12) << i;
            if (i > 0) {
                EXPECT_NEAR(hvpexDot(d, n), std::sqrt(0.5), 1e-12); // 45 degrees off the normal
            }
        }
    }
}

TEST(Operations, TubeWallByOneRay) {
    const double R = 10, r = 8;
    const int segments = 64;
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(R, r, 20, segments, 8));
    auto uniform = RayGrid(body.get());
    hvpexOperationParams params;
    // The walls are polygons: chords of the circles, cos(pi / n) of their radii from the axis.
    const double tol = R * (1.0 - std::cos(kPi / segments)) + 1e-9;
    for (int face : {0, 1})
        for (int k = 0; k < body->GetFace(face)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(face)->GetFacet(k);
            hvpex1RayThickness().Run(&params, uniform.get(), f);
            EXPECT_NEAR(f->GetThickness(), R - r, tol);
            EXPECT_EQ(f->GetOppositeFacet()->GetFace()->Id(), 1 - face);
        }
}

TEST(Operations, HollowSphereWallByOneRay) {
    const double R = 10, r = 8;
    const int bands = 40;
    auto body = hvpexTest::BuildBody(hvpexTest::HollowSphere(R, r, bands));
    auto uniform = RayGrid(body.get());
    hvpexOperationParams params;
    // Facets are chords of the spheres over at most pi / bands of arc (the meridians are spaced as closely).
    const double tol = 2.0 * R * (1.0 - std::cos(kPi / bands));
    for (int face : {0, 1})
        for (int k = 0; k < body->GetFace(face)->GetFacetCount(); ++k) {
            hvpexLibFacet* f = body->GetFace(face)->GetFacet(k);
            if (f->IsSliver()) continue;
            hvpex1RayThickness().Run(&params, uniform.get(), f);
            EXPECT_NEAR(f->GetThickness(), R - r, tol) << face << " " << k;
        }
}

TEST(Operations, SphereOnTubeAndHollowSphere) {
    const double R = 10, r = 8;
    auto tube = hvpexTest::BuildBody(hvpexTest::Tube(R, r, 20, 64, 8));
    auto kd = KdGrid(tube.get());
    hvpexOperationParams params;
    // Away from the end caps the inscribed sphere spans the wall.
    for (int k = 0; k < tube->GetFace(0)->GetFacetCount(); ++k) {
        hvpexLibFacet* f = tube->GetFace(0)->GetFacet(k);
        if (f->Centroid().z < 4 || f->Centroid().z > 16) continue;
        hvpexSphereThickness().Run(&params, kd.get(), f);
        EXPECT_NEAR(f->GetThickness(), R - r, 0.05);
    }
    auto shell = hvpexTest::BuildBody(hvpexTest::HollowSphere(R, r, 40));
    auto kd2 = KdGrid(shell.get());
    for (int k = 0; k < shell->GetFace(0)->GetFacetCount(); k += 7) {
        hvpexLibFacet* f = shell->GetFace(0)->GetFacet(k);
        if (f->IsSliver()) continue;
        hvpexSphereThickness().Run(&params, kd2.get(), f);
        EXPECT_NEAR(f->GetThickness(), R - r, 0.06);
    }
}

TEST(Operations, FailedSphereSearchKeepsTheRayValue) {
    // The only wall in front is a sliver, which the sphere search passes over: the ray's length stays.
    hvpexTest::Soup s;
    s.Add({0, 0, 0}, {1, 1, 0}, {1, 0, 0}, 0);          // normal into +z after the loader's reversal
    s.Add({-10, 0.3, 3}, {10, 0.3, 3}, {0, 0.5, 3}, 1); // long and thin, above it
    auto body = hvpexTest::BuildBody(s);
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    hvpexLibFacet* g = body->GetFace(1)->GetFacet(0);
    ASSERT_GT(f->Normal().z, 0.99);
    ASSERT_TRUE(g->IsSliver());
    auto kd = KdGrid(body.get());
    hvpexOperationParams params;
    params.detail = 1;
    hvpexSphereThickness().Run(&params, kd.get(), f);
    EXPECT_NEAR(f->GetThickness(), 3.0, 1e-12);
    EXPECT_EQ(f->GetOppositeFacet(), g);
    ASSERT_NE(f->GetDisplayRecord(), nullptr);
    EXPECT_NEAR(f->GetDisplayRecord()->value, 3.0, 1e-12);
}

TEST(Operations, ClearanceAgainstAGap) {
    // Two plates 1 apart; the lower plate's top faces the gap, its bottom faces open air.
    hvpexTest::Soup a = hvpexTest::BoxPlate(10, 10, 1, 10, 10);
    auto body = hvpexTest::BuildBody(Merge(a, Translate(a, {0, 0, 2}, 10)));
    hvpexLibFacet* gapSide = Interior(body.get(), 1, 10, 10, 2).front();
    hvpexLibFacet* airSide = Interior(body.get(), 0, 10, 10, 2).front();
    hvpexOperationParams params;
    for (int type : {hvpexGrid::KdTree, hvpexGrid::Uniform, hvpexGrid::TwoLevel, hvpexGrid::Multi}) {
        auto grid = MakeGrid(body.get(), type, 0.5);
        hvpexSphereClearance op;
        params.clearanceDiameter = 0.8; // fits in the gap
        op.Run(&params, grid.get(), gapSide);
        EXPECT_EQ(gapSide->GetThickness(), 0.0) << type;
        params.clearanceDiameter = 1.2; // does not
        op.Run(&params, grid.get(), gapSide);
        EXPECT_EQ(gapSide->GetThickness(), 1.2) << type;
        params.clearanceDiameter = 3.0;
        op.Run(&params, grid.get(), airSide);
        EXPECT_EQ(airSide->GetThickness(), 0.0) << type;
    }
    // A diameter of 0 leaves the facet as it was.
    auto kd = KdGrid(body.get());
    gapSide->SetThickness(-1.0);
    params.clearanceDiameter = 0.0;
    hvpexSphereClearance().Run(&params, kd.get(), gapSide);
    EXPECT_EQ(gapSide->GetThickness(), -1.0);
}

TEST(Operations, SectionDistanceToTheNearestWall) {
    // A section facet in the middle plane of a plate 2 thick: the nearest wall is 1 away.
    auto plate = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto kd = KdGrid(plate.get());
    auto section = OneFacet({9, 9, 1}, {11, 9, 1}, {10, 11, 1});
    hvpexLibFacet* f = section->GetFace(0)->GetFacet(0);
    hvpexOperationParams params;
    params.detail = 1;
    hvpexSectionThickness op;
    op.MeasureSection(&params, kd.get(), f);
    EXPECT_NEAR(f->GetThickness(), 1.0, 1e-12);
    ASSERT_NE(f->GetOppositeFacet(), nullptr);
    ASSERT_NE(f->GetDisplayRecord(), nullptr);
    EXPECT_EQ(f->GetDisplayRecord()->angle, -1.0);
    // With a neighbour's estimate.
    f->SetThickness(1.5);
    op.MeasureSection(&params, kd.get(), f);
    EXPECT_NEAR(f->GetThickness(), 1.0, 1e-12);
    // A section body smaller than the minimum gets 0 without a search.
    auto tiny = OneFacet({9, 9, 1}, {9.001, 9, 1}, {9, 9.001, 1});
    hvpexLibFacet* t = tiny->GetFace(0)->GetFacet(0);
    t->SetOppositeFacet(nullptr);
    op.MeasureSection(&params, kd.get(), t);
    EXPECT_EQ(t->GetThickness(), 0.0);
    EXPECT_EQ(t->GetOppositeFacet(), nullptr);
}

TEST(Operations, DisplayRecordsOnlyWithDetail) {
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(20, 20, 2, 10, 10));
    auto uniform = RayGrid(body.get());
    auto kd = KdGrid(body.get());
    hvpexLibFacet* f = Interior(body.get(), 0, 20, 20, 2).front();
    hvpexOperationParams params;
    hvpex1RayThickness().Run(&params, uniform.get(), f);
    EXPECT_EQ(f->GetDisplayRecord(), nullptr);
    params.detail = 1;
    f->ResetResult();
    hvpexSphereThickness().Run(&params, kd.get(), f);
    const hvpexDisplayRecord* r = f->GetDisplayRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->directionIndex, -1);
    EXPECT_NEAR(r->value, 2.0, 1e-12);
    EXPECT_NEAR(r->centre.z, 1.0, 1e-12);
    EXPECT_EQ(r->hit.x, hvpexDisplayRecord::kUnset);
    EXPECT_EQ(r->facetId, f->Id());
    EXPECT_EQ(r->faceId, 0);
}
