// Plane frames, planar edges and their line tests, against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "hvpexEdge.h"
#include "hvpexGeometry.h"
#include "hvpexPlaneFrame.h"

namespace {

void ExpectVec(const hvpexVec3& a, const hvpexVec3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(PlaneFrame, DefaultIsWorldXY) {
    hvpexPlaneFrame f;
    ExpectVec(f.GetU(), {1, 0, 0});
    ExpectVec(f.GetV(), {0, 1, 0});
    ExpectVec(f.GetNormal(), {0, 0, 1});
    ExpectVec(f.GetOrigin(), {0, 0, 0});
}

// The downward normal turns u round and leaves v alone, which keeps u x v = n: (-1, 0, 0) x (0, 1,
// 0) = (0, 0, -1).
TEST(PlaneFrame, AxesOfTheAxisNormals) {
    struct Case {
        hvpexVec3 n, u, v;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        hvpexPlaneFrame f;
        f.Set(c.n, {0, 0, 0});
        ExpectVec(f.GetU(), c.u);
        ExpectVec(f.GetV(), c.v);
    }
}

TEST(PlaneFrame, RightHandedAndRoundTripOverNormals) {
    const hvpexVec3 normals[] = {{0, 0, 1}, {0, 0, -1},     {1, 0, 0},        {0, 1, 0},    {0, -1, 0},
                                 {1, 1, 1}, {-0.3, 0.4, 2}, {0.2, -0.9, 0.1}, {5, 0, 1e-3}, {0, 3, -4}};
    const hvpexVec3 origin(3.5, -2.0, 7.25);
    for (hvpexVec3 n : normals) {
        // The table holds normals of other lengths, such as (0, 3, -4) of length 5. The comparison
        // with u x v below holds only for a unit n, since u and v are unit vectors at right
        // angles.
        hvpexNormalize(n);
        hvpexPlaneFrame f;
        f.Set(n, origin);
        hvpexVec3 uxv = hvpexCross(f.GetU(), f.GetV());
        ExpectVec(uxv, n, 1e-9);
        EXPECT_NEAR(hvpexDot(f.GetU(), f.GetV()), 0.0, 1e-12);
        EXPECT_NEAR(f.GetU().Length(), 1.0, 1e-12);
        EXPECT_NEAR(f.GetV().Length(), 1.0, 1e-12);
        // A point of the plane goes to z = 0 and comes back.
        hvpexVec3 p = origin + f.GetU() * 1.7 + f.GetV() * -4.2, q, back;
        f.ToPlane(p, q);
        EXPECT_NEAR(q.x, 1.7, 1e-12);
        EXPECT_NEAR(q.y, -4.2, 1e-12);
        EXPECT_EQ(q.z, 0.0);
        f.ToWorld(q, back);
        ExpectVec(back, p, 1e-12);
    }
}

// The third case follows a = y2 - y1, b = x1 - x2, c = -(a * x1 + b * y1): (1, 1) to (3, 5) gives
// 4, -2, -2. Upright and level lines are expected with a factor of 1 instead, as x = 0 and y - 2 =
// 0, and an end off z = 0 leaves all three coefficients at zero.
TEST(Edge, LineEquations) {
    struct Case {
        double x1, y1, z1, x2, y2, z2, a, b, c;
    } cases[] = {
        {0, 0, 0, 0, 5, 0, 1, 0, 0}, {0, 2, 0, 4, 2, 0, 0, 1, -2}, {1, 1, 0, 3, 5, 0, 4, -2, -2},
        {0, 0, 1, 0, 5, 0, 0, 0, 0}, {0, 0, 0, 1, 1, -2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        hvpexEdge e(c.x1, c.y1, c.z1, c.x2, c.y2, c.z2, 3);
        EXPECT_EQ(e.GetA(), c.a);
        EXPECT_EQ(e.GetB(), c.b);
        EXPECT_EQ(e.GetC(), c.c);
        EXPECT_EQ(e.GetIndex(), 3);
        EXPECT_EQ(e.GetThickness(), -1.0);
        if (c.a != 0 || c.b != 0) { // both ends satisfy the line
            EXPECT_NEAR(c.a * c.x1 + c.b * c.y1 + c.c, 0.0, 1e-12);
            EXPECT_NEAR(c.a * c.x2 + c.b * c.y2 + c.c, 0.0, 1e-12);
        }
    }
    // Built from vectors, the ends lose their z, so this edge gets the same line as the third case
    // above. Built from six numbers, an end off z = 0 leaves the edge without a line.
    hvpexEdge fromPoints(hvpexVec3(1, 1, 9), hvpexVec3(3, 5, -9), 0);
    EXPECT_EQ(fromPoints.GetA(), 4.0);
    EXPECT_EQ(fromPoints.GetStart().z, 0.0);
    hvpexEdge def;
    EXPECT_EQ(def.GetIndex(), -1);
    EXPECT_EQ(def.GetThickness(), -1.0);
}

TEST(Edge, ThicknessReadsMinusTwoAsMinusOne) {
    hvpexEdge e;
    // Both getters hide the difference between a stored -2 and -1: a caller that reads the value
    // back cannot tell which was set.
    for (auto [stored, read] : {std::pair{-2.0, -1.0}, {-1.0, -1.0}, {0.25, 0.25}}) {
        e.SetThickness(stored);
        EXPECT_EQ(e.GetThickness(), read);
        EXPECT_EQ(e.GetValue(), read);
    }
}

TEST(Edge, IntersectionAgainstClosedForm) {
    // y = 2x + 1 and y = -x + 4 meet at (1, 3).
    hvpexEdge a(hvpexVec3(0, 1, 0), hvpexVec3(2, 5, 0), 0);
    hvpexEdge b(hvpexVec3(0, 4, 0), hvpexVec3(4, 0, 0), 1);
    hvpexVec3 p;
    ASSERT_EQ(a.IntersectLines(b, p), 1);
    ExpectVec(p, {1, 3, 0}, 1e-12);

    hvpexEdge c(hvpexVec3(0, 3, 0), hvpexVec3(2, 7, 0), 2); // parallel to a
    // Filled with 8 beforehand, so that the zeros show that the call overwrites the point when the
    // lines are parallel.
    p = hvpexVec3(8, 8, 8);
    EXPECT_EQ(a.IntersectLines(c, p), 0);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
}

TEST(Edge, ProjectionPerpendicularAndDistance) {
    hvpexEdge e(hvpexVec3(0, 1, 0), hvpexVec3(2, 5, 0), 0); // y = 2x + 1
    hvpexVec3 r(3, 2, 0), foot;
    e.ProjectPoint(r, foot);
    // Foot of (3, 2) on y = 2x + 1: t = ((3, 1) . (1, 2)) / 5 = 1 from (0, 1).
    ExpectVec(foot, {1, 3, 0}, 1e-12);
    // From (3, 2) to the foot (1, 3) is (-2, 1), whose length is sqrt(5).
    EXPECT_NEAR(hvpexPointLineDistance({0, 1, 0}, {2, 5, 0}, r), std::sqrt(5.0), 1e-12);

    hvpexEdge perp;
    e.GetPerpendicularAt(perp, r);
    // A line's equation is fixed only up to a factor, so the coefficients are not compared
    // directly. The line must pass through r and its foot, and its normal (a, b) must be at right
    // angles to that of e.
    EXPECT_NEAR(perp.GetA() * r.x + perp.GetB() * r.y + perp.GetC(), 0.0, 1e-12);
    EXPECT_NEAR(perp.GetA() * foot.x + perp.GetB() * foot.y + perp.GetC(), 0.0, 1e-12);
    EXPECT_NEAR(perp.GetA() * e.GetA() + perp.GetB() * e.GetB(), 0.0, 1e-12);
}

TEST(Edge, LineOperationsOnAnEdgeWithoutLineGiveThePointBack) {
    hvpexEdge noLine(0, 0, 1, 4, 4, 1, 0); // off the plane: no line was computed
    hvpexVec3 p(2.5, -1.0, 0.0), out(9, 9, 9);
    noLine.ProjectPoint(p, out);
    ExpectVec(out, p, 0.0);
    hvpexEdge other(hvpexVec3(0, 0, 0), hvpexVec3(1, 0, 0), 1);
    hvpexEdge b1, b2;
    // With a = b = 0, dividing by the length of (a, b) would give NaN, which the next check would
    // catch.
    EXPECT_EQ(noLine.GetBisectors(other, b1, b2), 1);
    EXPECT_TRUE(std::isfinite(b1.GetA()) && std::isfinite(b1.GetB()) && std::isfinite(b1.GetC()));
}

TEST(Edge, BisectorsOfCrossingAndParallelLines) {
    hvpexEdge xAxis(hvpexVec3(0, 0, 0), hvpexVec3(4, 0, 0), 0); // y = 0
    hvpexEdge yAxis(hvpexVec3(0, 0, 0), hvpexVec3(0, 4, 0), 1); // x = 0
    hvpexEdge b1, b2;
    ASSERT_EQ(xAxis.GetBisectors(yAxis, b1, b2), 2);
    // The bisectors of the axes are y = x and y = -x, both starting at the origin.
    for (double t : {-2.0, 1.0, 3.0}) {
        EXPECT_NEAR(b1.GetA() * t + b1.GetB() * -t + b1.GetC(), 0.0, 1e-12); // y = -x
        EXPECT_NEAR(b2.GetA() * t + b2.GetB() * t + b2.GetC(), 0.0, 1e-12);  // y = x
    }
    ExpectVec(b1.GetStart(), {0, 0, 0});

    hvpexEdge upper(hvpexVec3(1, 2, 0), hvpexVec3(5, 2, 0), 2); // y = 2
    // A marker with a = 7: parallel lines have one bisector, and the second argument must come
    // back untouched.
    hvpexEdge keep(7, 7, 7, 0);
    b2 = keep;
    ASSERT_EQ(xAxis.GetBisectors(upper, b1, b2), 1);
    // The midway line y = 1 through the midpoint of upper's start and its foot.
    EXPECT_NEAR(b1.GetA() * 10 + b1.GetB() * 1 + b1.GetC(), 0.0, 1e-12);
    ExpectVec(b1.GetStart(), {1, 1, 0});
    EXPECT_EQ(b2.GetA(), 7.0);
}

TEST(Edge, ContainsOnLineAndSharedEnds) {
    hvpexEdge e(hvpexVec3(0, 0, 0), hvpexVec3(4, 2, 0), 0);
    EXPECT_TRUE(e.ContainsPoint({0, 0, 0}));
    EXPECT_TRUE(e.ContainsPoint({4, 2, 0}));
    EXPECT_TRUE(e.ContainsPoint({2, 1, 0}));
    // (6, 3) is on the line x = 2y but beyond the end (4, 2), which separates ContainsPoint from
    // IsOnLine.
    EXPECT_FALSE(e.ContainsPoint({6, 3, 0}));
    EXPECT_TRUE(e.IsOnLine({6, 3, 0}));
    EXPECT_FALSE(e.IsOnLine({6, 3.001, 0}));

    hvpexEdge f(4, 2.000001, 0, 9, 9, 0, 1), g(5, 5, 0, 9, 9, 0, 2);
    EXPECT_TRUE(e.SharesEndPoint(f));
    EXPECT_FALSE(e.SharesEndPoint(g));

    hvpexVec3 n;
    // The result matches (4, 2, 0) x (0, 0, 2) = (4, -8, 0) brought to length 1, so the length of
    // the axis does not matter.
    e.GetInPlaneNormal({0, 0, 2}, n); // material on the right of (2, 1) is below it
    ExpectVec(n, hvpexVec3(1, -2, 0) / std::sqrt(5.0), 1e-12);
}

TEST(Edge, ScalingAndRectangle) {
    hvpexEdge e(1, 4, 0, 3, -2, 0, 0);
    e.SetThickness(2.0);
    e.SetContactDistance(-1.0);
    e.SetMeasurePoint({1, 1, 0});
    // The two scalings act on different values: the thickness goes from 2 to 20, not 40, because
    // ScaleGeometry leaves it alone. A contact distance of -1 comes through both unchanged.
    e.ScaleGeometry(2.0);
    e.ScaleResults(10.0);
    ExpectVec(e.GetEnd(), {6, -4, 0});
    hvpexVec3 m;
    e.GetMeasurePoint(m);
    ExpectVec(m, {2, 2, 0});
    EXPECT_EQ(e.GetThickness(), 20.0);
    EXPECT_EQ(e.GetContactDistance(), -1.0);
    hvpexRectangle r;
    e.GetBoundingRectangle(r);
    ExpectVec(r.GetMin(), {2, -4, 0});
    ExpectVec(r.GetMax(), {6, 8, 0});
    ExpectVec(r.GetCorner(1), {6, -4, 0});
}

TEST(Corner, ConvexAndConcaveCorners) {
    // The corner (0, 0) of the unit square: convex walking clockwise (material on the right), concave the
    // other way round.
    EXPECT_EQ(hvpexIsConvexCorner({1, 0, 0}, {0, 0, 0}, {0, 1, 0}), 1);
    // Arriving along (0, -1) and leaving along (1, 0) has the cross product 0 * 0 - (-1) * 1 = 1,
    // a left turn and so concave; the reverse walk gives -1. A straight walk gives 0 and counts as
    // convex.
    EXPECT_EQ(hvpexIsConvexCorner({0, 1, 0}, {0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_EQ(hvpexIsConvexCorner({-1, 0, 0}, {0, 0, 0}, {1, 0, 0}), 1); // straight
}

TEST(Vec3, PlanarHelpers) {
    hvpexVec3 a(1, 0, 0), b(0, 1, 0), out;
    EXPECT_EQ(&a.Cross(b, out), &out);
    ExpectVec(out, {0, 0, 1});
    // The tolerance lies between the two: a difference of 0.000009 on two axes passes, 0.00001 on
    // one does not.
    EXPECT_TRUE(a.EqualsTol({1.000009, -0.000009, 0}));
    EXPECT_FALSE(a.EqualsTol({1.00001, 0, 0}));
    double x = 1, y = 2, z = 3;
    ExpectVec(out.Set(&x, &y, &z), {1, 2, 3});
}

} // namespace
