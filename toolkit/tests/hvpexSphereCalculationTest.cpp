// The sphere touching a facet at its measuring point and a candidate facet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hvpexGridTestHelpers.h"
#include "hvpexSphereCalculation.h"

using Calc = hvpexSphereCalculation;

TEST(SphereCalculation, VertexRadius) {
    const hvpexVec3 p(0, 0, 0), n(0, 0, 1);
    EXPECT_DOUBLE_EQ(Calc::VertexRadius(p, n, {0, 0, 2}), 1.0);
    EXPECT_DOUBLE_EQ(Calc::VertexRadius(p, n, {1, 0, 1}), 1.0); // |w|^2 / (2 n.w) = 2 / 2
    EXPECT_EQ(Calc::VertexRadius(p, n, {1, 0, 0}), -2.0);       // in the tangent plane
    EXPECT_EQ(Calc::VertexRadius(p, n, {0, 0, -1}), -2.0);
}

TEST(SphereCalculation, EdgeRadius) {
    const hvpexVec3 p(0, 0, 0), n(0, 0, 1);
    // The line y = 1, z = 1: centre (0, 0, r) lies r from it at r = 1, touching at (0, 1, 1).
    EXPECT_NEAR(Calc::EdgeRadius(p, n, {-1, 1, 1}, {1, 1, 1}), 1.0, 1e-12);
    // The same line, but a segment that stops short of the contact point.
    EXPECT_EQ(Calc::EdgeRadius(p, n, {1, 1, 1}, {2, 1, 1}), -2.0);
}

TEST(SphereCalculation, QuadraticAndSmallestPositive) {
    double r[2];
    ASSERT_EQ(Calc::SolveQuadratic(1, -3, 2, r), 2);
    EXPECT_DOUBLE_EQ(r[0], 1.0);
    EXPECT_DOUBLE_EQ(r[1], 2.0);
    ASSERT_EQ(Calc::SolveQuadratic(1, -2, 1, r), 1);
    EXPECT_DOUBLE_EQ(r[0], 1.0);
    EXPECT_EQ(Calc::SolveQuadratic(1, 0, 1, r), 0);
    ASSERT_EQ(Calc::SolveQuadratic(0, 2, -4, r), 1); // linear: -c / b
    EXPECT_DOUBLE_EQ(r[0], 2.0);
    EXPECT_EQ(Calc::SolveQuadratic(0, -2, -4, r), 0);
    const double a[] = {-1, 3, 0.5, -2};
    EXPECT_EQ(Calc::SmallestPositive(a, 4), 0.5);
    const double b[] = {-1, -2};
    EXPECT_EQ(Calc::SmallestPositive(b, 2), -1.0);
}

TEST(SphereCalculation, TangentPointInsideGivesThePlaneRadius) {
    // Bottom and top of a plate 2 thick: the sphere on a bottom facet touches the top at radius 1.
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 2, 2, 2));
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    hvpexLibFacet* above = nullptr;
    for (int k = 0; k < body->GetFace(1)->GetFacetCount(); ++k) {
        hvpexLibFacet* g = body->GetFace(1)->GetFacet(k);
        hvpexVec3 c(f->Centroid().x, f->Centroid().y, 2.0);
        if (hvpexPointInTriangle(c, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                 g->GetVertex(2)->Position()))
            above = g;
    }
    ASSERT_NE(above, nullptr);
    double r = 0;
    ASSERT_TRUE(hvpexSphereCalculation(f, above).Compute(&r));
    EXPECT_EQ(r, Calc::PlaneRadius(f->MeasurePoint(), f->Normal(), above->GetVertex(0)->Position(),
                                   above->Normal()));
    EXPECT_DOUBLE_EQ(r, 1.0);
}

namespace {

// Independent of the calculation: the radius r at which the sphere centred p + r n comes within r of the
// triangle, by bisection on the distance to its closest point; -1 when no sphere up to 100 reaches it.
double BisectedRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexLibFacet* g) {
    auto gap = [&](double r) {
        hvpexVec3 q;
        return std::sqrt(hvpexClosestPointOnTriangle(p + n * r, g->GetVertex(0)->Position(),
                                                     g->GetVertex(1)->Position(), g->GetVertex(2)->Position(),
                                                     q)) -
               r;
    };
    double lo = 0.0, hi = 100.0;
    if (gap(hi) > 0.0) return -1.0;
    for (int i = 0; i < 200; ++i) {
        double mid = 0.5 * (lo + hi);
        (gap(mid) > 0.0 ? lo : hi) = mid;
    }
    return hi;
}

} // namespace

TEST(SphereCalculation, CandidateBesideTheFacetTouchesAtAnEdgeOrCorner) {
    // A side wall seen from a bottom facet: the sphere reaches the wall's plane where the wall is, or one of
    // its edges or corners. A wall facet may leave a corner it shares to its neighbour, but every radius
    // given is the true one, and the smallest over the wall's facets is the wall's.
    auto body = hvpexTest::BuildBody(hvpexTest::BoxPlate(4, 4, 2, 2, 2));
    hvpexLibFacet* f = body->GetFace(0)->GetFacet(0);
    double r = 0, smallest = 1e300, smallestWanted = 1e300;
    for (int k = 0; k < body->GetFace(3)->GetFacetCount(); ++k) {
        SCOPED_TRACE(k);
        hvpexLibFacet* wall = body->GetFace(3)->GetFacet(k);
        const double want = BisectedRadius(f->MeasurePoint(), f->Normal(), wall);
        ASSERT_GT(want, 0.0);
        smallestWanted = std::min(smallestWanted, want);
        if (!hvpexSphereCalculation(f, wall).Compute(&r)) continue;
        EXPECT_NEAR(r, want, 1e-9);
        smallest = std::min(smallest, r);
    }
    EXPECT_NEAR(smallest, smallestWanted, 1e-9);
    hvpexLibFacet* coplanar = body->GetFace(0)->GetFacet(3);
    EXPECT_FALSE(hvpexSphereCalculation(f, coplanar).Compute(&r));
}
