/*
 * Pins down the vector type and the geometry functions, from products and angles to rays, closest
 * points and polygons, with inputs placed just inside and just outside their tolerances. Most
 * tests walk a local table of cases whose expected values were worked out by hand. Triangle-box
 * overlap and the closest point are also held against brute force: a grid of samples over the
 * triangle gives an answer, and the grid spacing bounds how far that answer can be off. Output
 * arguments are often preloaded with a sentinel, so a call that must not write is caught. The
 * tests share no mutable state, and the random ones use fixed seeds.
 */
#include "hvpexEntity.h"
#include "hvpexGeometry.h"
#include "hvpexTestExpect.h"
#include "hvpexTestMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using V = hvpexVec3;
// Degrees per radian. hvpexAngleBetween answers in degrees, while the expected angles come from
// std::atan in radians.
constexpr double kDeg = 180.0 / hvpexTest::kPi;

// Slots 0 to 2 hold the minimum corner and 3 to 5 the maximum. The values are stored as given, so
// the caller must pass the smaller ones first.
hvpexBox Box(double x0, double y0, double z0, double x1, double y1, double z1) {
    hvpexBox b;
    b.m[0] = x0;
    b.m[1] = y0;
    b.m[2] = z0;
    b.m[3] = x1;
    b.m[4] = y1;
    b.m[5] = z1;
    return b;
}

// For results that carry rounding. Where a value must be untouched or exactly snapped, the tests
// use EXPECT_EQ instead, since 1e-12 would hide a small change.
void ExpectVec(const V& got, const V& want, double tol = 1e-12) {
    hvpexTest::ExpectNear(got, want, tol);
}

using Rng = hvpexTest::Random;

// Calls f with every point of a barycentric grid of n steps over the triangle, edges and vertices included.
template <class F> void ForEachSample(const V& a, const V& b, const V& c, int n, F f) {
    // j stops at n - i so that the two weights never add up to more than 1, which keeps the point
    // on the triangle. That makes (n + 1)(n + 2) / 2 points: 11,476 for n = 150 and 80,601 for n =
    // 400.
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n - i; ++j)
            f(a + (b - a) * (double(i) / n) + (c - a) * (double(j) / n));
}

// Every point of the triangle lies within this distance of some grid sample.
double SampleSpacing(const V& a, const V& b, const V& c, int n) {
    // The grid cuts the triangle into small copies of itself, 1/n in size. A point inside one copy
    // is no farther from its corners than the copy's longest edge, so edges of 3, 4 and 5 with n =
    // 100 give 0.05.
    return std::max({hvpexLength(b - a), hvpexLength(c - b), hvpexLength(a - c)}) / n;
}

// ---------------------------------------------------------------------------------------------------------
// The vector

TEST(hvpexVec3Test, InPlaceDivisionIgnoresDivisorsBelow1e20) {
    struct Case {
        double s;
        V want;
    };
    // Below 1e-20 in magnitude, either sign, the vector stays as it was instead of growing huge or
    // infinite. 1e-19 is already a real divisor: 2 / 1e-19 = 2e19.
    const Case cases[] = {{1e-21, V(2, 4, 6)},
                          {-1e-21, V(2, 4, 6)},
                          {0.0, V(2, 4, 6)},
                          {1e-19, V(2e19, 4e19, 6e19)},
                          {2.0, V(1, 2, 3)}};
    for (const Case& c : cases) {
        V v(2, 4, 6);
        v /= c.s;
        // The tolerance scales with the result. Neighbouring doubles near 2e19 are 4096 apart, so
        // a fixed 1e-12 would demand an exact match there.
        ExpectVec(v, c.want, std::fabs(c.want.x) * 1e-15);
    }
}

TEST(hvpexVec3Test, ZeroVectorAndZeroDivisorStayFinite) {
    V z;
    // Normalize changes the vector itself and also returns the result, so both z and n are
    // checked. Dividing by the zero length would give NaN, which fails every comparison.
    V n = z.Normalize();
    EXPECT_EQ(z, V(0, 0, 0));
    EXPECT_EQ(n, V(0, 0, 0));
    // The binary operator follows the same rule as the in-place one: a zero divisor returns the
    // vector unchanged.
    EXPECT_EQ(V(1, 2, 3) / 0.0, V(1, 2, 3));

    V v(0, 3, 4);
    V copy = v.Normalize();
    ExpectVec(v, V(0, 0.6, 0.8));
    EXPECT_EQ(copy, v);
}

TEST(hvpexVec3Test, EqualityIsExactAndSettersChain) {
    EXPECT_TRUE(V(1, 2, 3) == V(1, 2, 3));
    // Neighbouring doubles near 3 are about 4.4e-16 apart, so 3 + 1e-15 does not round back to 3.
    // The test fails if equality ever gains a tolerance.
    EXPECT_FALSE(V(1, 2, 3) == V(1, 2, 3 + 1e-15));
    V v;
    // Each setter is checked through its return value, which must already show the new contents.
    EXPECT_EQ(v.Set(1, 2, 3).x, 1.0);
    EXPECT_EQ(v.SetAll(7), V(7, 7, 7));
    EXPECT_EQ(v.Copy(V(4, 5, 6)), V(4, 5, 6));
    EXPECT_EQ(v.Clear(), V(0, 0, 0));
}

// ---------------------------------------------------------------------------------------------------------
// Products, normalisation, angles

TEST(hvpexGeometryTest, DistanceOfMissingPointIsZero) {
    V a(1, 2, 3), b(4, 6, 3);
    // The points differ by (3, 4, 0), hence 5. With either pointer null the answer is 0, which a
    // caller cannot tell from two coinciding points.
    EXPECT_DOUBLE_EQ(hvpexDistance(&a, &b), 5.0);
    EXPECT_EQ(hvpexDistance(&a, nullptr), 0.0);
    EXPECT_EQ(hvpexDistance(nullptr, &b), 0.0);
    EXPECT_DOUBLE_EQ(hvpexDot(a, b), 4 + 12 + 9);
    EXPECT_DOUBLE_EQ(hvpexLength(V(2, 3, 6)), 7.0);
}

// There is no length threshold here: a vector of 1e-9 still becomes a unit vector.
// hvpexAngleBetween differs, as it treats vectors shorter than 1e-5 as having no direction.
TEST(hvpexGeometryTest, NormalizeFailsOnlyForExactZero) {
    V a(3, 0, 4);
    EXPECT_EQ(hvpexNormalize(a), 1);
    ExpectVec(a, V(0.6, 0, 0.8));
    V z;
    EXPECT_EQ(hvpexNormalize(z), 0);
    EXPECT_EQ(z, V(0, 0, 0));
    V tiny(1e-9, 0, 0);
    EXPECT_EQ(hvpexNormalize(tiny), 1);
    ExpectVec(tiny, V(1, 0, 0));
}

TEST(hvpexGeometryTest, UnitCrossSnapsSmallComponents) {
    // On failure the output must keep this value, so the table expects the sentinel wherever ok is
    // 0.
    const V sentinel(9, 9, 9);
    struct Case {
        V a, b;
        int ok;
        V want;
    };
    // Snapping acts on the raw cross product, before it is scaled to unit length. In the first
    // case the product is (0, 0, 1e-6); scaled first it would be a valid (0, 0, 1). With 2e-5 the
    // component survives and gives the full unit vector.
    const Case cases[] = {
        {V(1, 0, 0), V(1, 0.000001, 0), 0, sentinel}, // z = 1e-6 snaps to 0: nothing left
        {V(1, 0, 0), V(1, 0.00002, 0), 1, V(0, 0, 1)},
        {V(2, 0, 0), V(0, 3, 0), 1, V(0, 0, 1)},
        {V(0, 1, 0), V(1, 0, 0), 1, V(0, 0, -1)},
        {V(1, 0, 0), V(0, 1, 5e-6), 1, V(0, 0, 1)}, // y = -5e-6 snaps to exactly 0
        {V(0, 0, 0), V(0, 1, 0), 0, sentinel},
    };
    for (const Case& c : cases) {
        V out = sentinel;
        EXPECT_EQ(hvpexUnitCross(c.a, c.b, out), c.ok);
        // Exact comparison is intended: a y of -5e-6 left unsnapped would pass a loose check but
        // not this one.
        EXPECT_EQ(out, c.want);
    }
}

TEST(hvpexGeometryTest, DegenerateTriangleAndCentroid) {
    EXPECT_EQ(hvpexIsDegenerateTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), 0);
    // The third point is 1e-6 off the line of the first two. The cross product of the edges is (0,
    // 0, 1e-6), small enough to count as degenerate although the area is not zero.
    EXPECT_EQ(hvpexIsDegenerateTriangle(V(0, 0, 0), V(1, 0, 0), V(2, 1e-6, 0)), 1);
    EXPECT_EQ(hvpexIsDegenerateTriangle(V(0, 0, 0), V(1, 0, 0), V(3, 0, 0)), 1);
    EXPECT_EQ(hvpexIsDegenerateTriangle(V(1, 1, 1), V(1, 1, 1), V(1, 1, 1)), 1);
    V g;
    hvpexCentroid3(V(0, 0, 0), V(3, 0, 0), V(0, 3, 3), g);
    ExpectVec(g, V(1, 1, 1), 1e-15);
}

TEST(hvpexGeometryTest, AngleBetweenTolerances) {
    struct Case {
        V a, b;
        double want;
    };
    // The tolerances compare the components as given, not those of the unit vectors. (1.00006, 0,
    // 0.00005) has a unit x within 2e-9 of 1, yet it gets a computed angle because 1.00006 differs
    // from 1 by more than 5e-5. The same shortcut exists for opposite vectors and yields 180. Too
    // short a vector yields 0, even against a perpendicular one.
    const Case cases[] = {
        {V(1, 0, 0), V(1, 0, 0.00009), 0.0}, // z within 1e-4: no arc cosine
        {V(1, 0, 0), V(1, 0, 0.00011), std::atan(0.00011) * kDeg},
        {V(1, 0, 0), V(1, 0.00009, 0), 0.0},
        {V(1, 0, 0), V(1, 0.00011, 0), std::atan(0.00011) * kDeg},
        {V(1, 0, 0), V(1.00004, 0, 0.00005), 0.0}, // x within 5e-5
        {V(1, 0, 0), V(1.00006, 0, 0.00005), std::atan2(0.00005, 1.00006) * kDeg},
        {V(1, 0, 0), V(-1, 0, 0), 180.0},
        {V(1, 0, 0), V(-1, 0, 0.00009), 180.0},
        {V(1, 0, 0), V(-1, 0, 0.00011), 180.0 - std::atan(0.00011) * kDeg},
        {V(0.000009, 0, 0), V(0, 1, 0), 0.0}, // below 1e-5 in length
        {V(0.000011, 0, 0), V(0, 1, 0), 90.0},
        {V(1, 1, 0), V(3, 0, 0), 45.0},
        {V(0, 2, 0), V(0, 0, -1), 90.0},
    };
    // The arc cosine is steep near 0 degrees. At 0.00011 radians a rounding error of 1e-16 in the
    // cosine grows to about 1e-12 radians, or 6e-11 degrees, which still fits within 1e-9.
    for (const Case& c : cases)
        EXPECT_NEAR(hvpexAngleBetween(c.a, c.b), c.want, 1e-9);
    // The shortcut must give exactly 0, not merely something within the tolerance above.
    EXPECT_EQ(hvpexAngleBetween(V(1, 0, 0), V(1, 0, 0.00009)), 0.0);
}

TEST(hvpexGeometryTest, AngleBetweenParallelVectorsIsNotNaN) {
    // The cosine of these two parallel vectors rounds to 1 + 2e-16.
    V a(0.2, 0.7, 0.3);
    // The components differ widely (0.2 against 0.6), so the shortcut for near-equal vectors does
    // not apply. The cosine has to be limited to [-1, 1] or the arc cosine returns NaN.
    V b = a * 3.0;
    EXPECT_EQ(hvpexAngleBetween(a, b), 0.0);
    EXPECT_EQ(hvpexAngleBetween(a, b * -1.0), 180.0);
}

// ---------------------------------------------------------------------------------------------------------
// Planes, segments, boxes: predicates at their tolerance edges

TEST(hvpexGeometryTest, ProjectOnPlaneAndLine) {
    V out;
    // The return value is the signed distance, positive on the side the normal points to, and out
    // receives the foot of the perpendicular. Height 3 over the plane z = 1 gives 2, height -3
    // gives -4, both with the foot (1, 2, 1).
    EXPECT_DOUBLE_EQ(hvpexProjectOnPlane(V(1, 2, 3), V(5, 5, 1), V(0, 0, 1), out), 2.0);
    ExpectVec(out, V(1, 2, 1));
    EXPECT_DOUBLE_EQ(hvpexProjectOnPlane(V(1, 2, -3), V(5, 5, 1), V(0, 0, 1), out), -4.0);
    ExpectVec(out, V(1, 2, 1));
    // A normal that is not of unit length still gives the distance and the foot on the plane.
    EXPECT_DOUBLE_EQ(hvpexProjectOnPlane(V(1, 2, 3), V(5, 5, 1), V(0, 0, 2), out), 2.0);
    ExpectVec(out, V(1, 2, 1));
    // The normal has length 5 and its dot product with the point is 2 * 3 + 3 * 4 = 18, so the
    // distance is 18 / 5 = 3.6 along (0, 0.6, 0.8).
    EXPECT_DOUBLE_EQ(hvpexProjectOnPlane(V(1, 2, 3), V(0, 0, 0), V(0, 3, 4), out), 18.0 / 5.0);
    ExpectVec(out, V(1, 2, 3) - V(0, 0.6, 0.8) * 3.6);
    // At most 1e-5 long the normal is not divided.
    EXPECT_NEAR(hvpexProjectOnPlane(V(1, 2, 3), V(5, 5, 1), V(0, 0, 1e-6), out), 2e-6, 1e-20);

    hvpexProjectOnLine(V(1, 2, 3), V(0, 5, 5), V(1, 0, 0), out);
    ExpectVec(out, V(1, 5, 5));
    // The direction is of unit length. The dot product is 2 * sqrt(0.5), and times the direction
    // again that is 1 on each axis, so the foot is (1, 1, 0) and the height 7 drops out.
    hvpexProjectOnLine(V(2, 0, 7), V(0, 0, 0), V(std::sqrt(0.5), std::sqrt(0.5), 0), out);
    ExpectVec(out, V(1, 1, 0));
}

TEST(hvpexGeometryTest, PointOnPlaneAndPlaneSide) {
    struct Case {
        double z;
        V n;
        int onPlane, side;
    };
    // Two tolerances are at work: hvpexPointOnPlane allows 1e-5 and hvpexPlaneSide about 1e-8, so
    // a point can be on the plane and still have a side. The first divides by the normal's length:
    // 0.9e-5 with a normal of length 2 stays on the plane. The second does not: -0.6e-8 doubles to
    // -1.2e-8 and gets side -1.
    const Case cases[] = {
        {0.0, V(0, 0, 1), 1, 0},      {0.9e-5, V(0, 0, 1), 1, 1}, {1.1e-5, V(0, 0, 1), 0, 1},
        {-1.1e-5, V(0, 0, 1), 0, -1}, {0.5e-8, V(0, 0, 1), 1, 0}, {2e-8, V(0, 0, 1), 1, 1},
        {-2e-8, V(0, 0, 1), 1, -1},   {0.9e-5, V(0, 0, 2), 1, 1}, {-0.3e-8, V(0, 0, 2), 1, 0},
        {-0.6e-8, V(0, 0, 2), 1, -1}, // the plane side is not normalised
    };
    for (const Case& c : cases) {
        // The point is shifted sideways by (3, -4), which must not matter; only its height over
        // the plane may. The two functions take their arguments in different orders.
        V q(3, -4, 1 + c.z), plane(0, 0, 1);
        EXPECT_EQ(hvpexPointOnPlane(q, plane, c.n), c.onPlane) << c.z;
        EXPECT_EQ(hvpexPlaneSide(plane, c.n, q), c.side) << c.z;
    }
}

TEST(hvpexGeometryTest, FacingPairsComeCloser) {
    struct Case {
        V u, v;
        int want;
    };
    // The points lie at x = 0 and x = 1, and u and v are their directions. A direction of 0.011
    // bringing them 1.1e-5 closer means a step of 0.001 along it. Equal sideways directions leave
    // the distance as it was and give 0.
    const Case cases[] = {
        {V(1, 0, 0), V(-1, 0, 0), 1},    {V(-1, 0, 0), V(1, 0, 0), 0},
        {V(0, 1, 0), V(0, 1, 0), 0},     {V(0.011, 0, 0), V(0, 0, 0), 1}, // 1.1e-5 closer
        {V(0.009, 0, 0), V(0, 0, 0), 0},                                  // 0.9e-5 closer
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvpexFacing(V(0, 0, 0), c.u, V(1, 0, 0), c.v), c.want) << c.u.x;
}

TEST(hvpexGeometryTest, PointOnSegment) {
    // Off the middle by h the detour is 2 (sqrt(1 + h^2) - 1), about h^2; past an end by e it is 2e.
    struct Case {
        V p;
        int want;
    };
    // The limit of 1e-5 is on the detour, not on the distance from the segment. At the middle
    // 0.003 gives 9e-6 and passes, while 0.0033 gives 1.09e-5 and fails. Past an end the limit is
    // far tighter: 4e-6 gives 8e-6 and passes, 6e-6 gives 1.2e-5 and fails.
    const Case cases[] = {{V(1, 0, 0), 1},        {V(0, 0, 0), 1},      {V(2, 0, 0), 1},
                          {V(1, 0.003, 0), 1},    {V(1, 0, 0.0033), 0}, {V(2 + 4e-6, 0, 0), 1},
                          {V(2 + 6e-6, 0, 0), 0}, {V(-6e-6, 0, 0), 0},  {V(1, 1, 0), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(hvpexPointOnSegment(V(0, 0, 0), V(2, 0, 0), c.p), c.want) << c.p.x << " " << c.p.y;
}

TEST(hvpexGeometryTest, PointOnTriangleEdgeIsPointOnSegmentOnAnyEdge) {
    const V a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case {
        const char* name;
        V p;
        int want;
    };
    const Case cases[] = {{"middle of ab", V(1, 0, 0), 1},
                          {"middle of bc", V(1, 1, 0), 1},
                          {"middle of ca", V(0, 1, 0), 1},
                          {"corner b", V(2, 0, 0), 1},
                          {"0.003 off ca, detour 9e-6", V(-0.003, 1, 0), 1},
                          {"0.0033 off ab, detour 1.1e-5", V(1, 0, 0.0033), 0},
                          {"centroid", V(2.0 / 3, 2.0 / 3, 0), 0},
                          {"beyond a along ab", V(-1e-3, 0, -1e-3), 0}};
    for (const Case& k : cases)
        EXPECT_EQ(hvpexPointOnTriangleEdge(a, b, c, k.p), k.want) << k.name;
    // Where rounding decides, around the tolerance off each edge and near each corner.
    for (int i = 0; i <= 200; ++i)
        for (int j = -40; j <= 40; ++j) {
            // s runs along the edge from 0 to 1, and h runs from -0.004 to 0.004 in steps of 1e-4,
            // on both sides of the largest offset that passes at the middle of an edge. With three
            // edges that makes 48,843 points.
            const double s = i / 200.0, h = j * 1e-4;
            for (const V& p : {V(2 * s, h, h), V(2 - 2 * s + h, 2 * s + h, h), V(h, 2 * s, -h)}) {
                // The combined function must decide exactly as three separate calls do, even where
                // the last bit matters. A faster formula that is merely equal in theory would fail
                // here.
                const int each = hvpexPointOnSegment(a, b, p) || hvpexPointOnSegment(b, c, p) ||
                                 hvpexPointOnSegment(c, a, p);
                ASSERT_EQ(hvpexPointOnTriangleEdge(a, b, c, p), each) << p.x << " " << p.y << " " << p.z;
            }
        }
}

TEST(hvpexGeometryTest, PointInBoxIsStrictWith1e5) {
    const hvpexBox box = Box(0, 0, 0, 1, 1, 1);
    struct Case {
        V p;
        int want;
    };
    // The box is widened by 1e-5 on every side, so 0.9e-5 outside is still in and 1.1e-5 is out. A
    // corner such as (0, 1, 0) therefore counts as inside.
    const Case cases[] = {{V(0.5, 0.5, 0.5), 1},        {V(1 + 0.9e-5, 0.5, 0.5), 1},
                          {V(1 + 1.1e-5, 0.5, 0.5), 0}, {V(0.5, -0.9e-5, 0.5), 1},
                          {V(0.5, 0.5, -1.1e-5), 0},    {V(0, 1, 0), 1},
                          {V(0.5, 2, 0.5), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(hvpexPointInBox(c.p, box), c.want);
}

TEST(hvpexGeometryTest, BoxesOverlapInclusiveWithoutTolerance) {
    const hvpexBox unit = Box(0, 0, 0, 1, 1, 1);
    struct Case {
        hvpexBox other;
        int want;
    };
    // Touching counts, whether along a face (x = 1) or at a single corner (0, 0, 0), but a gap of
    // 1e-9 already separates. Callers that need slack must widen a box themselves.
    const Case cases[] = {{Box(1, 0, 0, 2, 1, 1), 1},
                          {Box(1 + 1e-9, 0, 0, 2, 1, 1), 0},
                          {Box(0.5, 0.5, 0.5, 0.6, 0.6, 0.6), 1},
                          {Box(-5, -5, -5, 5, 5, 5), 1},
                          {Box(0, 0, 1.5, 1, 1, 2), 0},
                          {Box(-1, -1, -1, 0, 0, 0), 1}};
    for (const Case& c : cases) {
        // Both orders are checked, because one box may contain the other and a test written from
        // one side's corners alone would miss that.
        EXPECT_EQ(hvpexBoxesOverlap(unit, c.other), c.want);
        EXPECT_EQ(hvpexBoxesOverlap(c.other, unit), c.want);
    }
}

// The smallest entity that can be created, for testing hvpexEntitiesBox. Its fixed box is what the
// test uses; the other overrides exist because the class needs them to be concrete.
class FixedBoxEntity : public hvpexEntity {
public:
    explicit FixedBoxEntity(const hvpexBox& b) : box_(b) {}
    int IsSame(hvpexEntity* other) override { return other == this; }
    int IsInBox(const hvpexBox&) override { return 0; }
    double GetValue() override { return 0.0; }
    double GetDisplayValue() override { return 0.0; }
    void GetBoundingBox(hvpexBox& out) override { out = box_; }

private:
    hvpexBox box_;
};

void ExpectBox(const hvpexBox& got, const hvpexBox& want) {
    // The printed index names the side: 0 to 2 are the minima of x, y, z and 3 to 5 the maxima.
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(got.m[i], want.m[i]) << i;
}

TEST(hvpexGeometryTest, BoxUtilities) {
    hvpexBox u;
    hvpexBoxUnion(Box(0, 0, 0, 1, 1, 1), Box(-1, 0.5, 2, 0.5, 3, 4), u);
    ExpectBox(u, Box(-1, 0, 0, 1, 3, 4));
    // Twice the sum of the three face areas: 2 * (1 * 2 + 2 * 3 + 1 * 3) = 22.
    EXPECT_DOUBLE_EQ(hvpexBoxSurfaceArea(Box(0, 0, 0, 1, 2, 3)), 22.0);

    hvpexTriangleBox(V(1, 5, -2), V(3, 0, 4), V(-1, 2, 0), u);
    ExpectBox(u, Box(-1, 0, -2, 3, 5, 4));

    FixedBoxEntity e1(Box(0, 0, 0, 1, 1, 1)), e2(Box(2, -1, 0.5, 3, 0, 0.7)), e3(Box(5, 5, 5, 6, 6, 6));
    // A null entry is skipped but still uses up one of the count, so a count of 3 covers e1, the
    // null and e2.
    hvpexEntity* list[] = {&e1, nullptr, &e2, &e3};
    hvpexEntitiesBox(list, 3, u); // e3 lies beyond the count
    ExpectBox(u, Box(0, -1, 0, 3, 1, 1));
    // With no entities there is no box to report, and the output stays as the caller left it.
    hvpexBox untouched = Box(7, 7, 7, 8, 8, 8);
    hvpexEntitiesBox(list, 0, untouched);
    ExpectBox(untouched, Box(7, 7, 7, 8, 8, 8));
}

TEST(hvpexGeometryTest, MinMax) {
    const double values[] = {3, -1, 7, 2};
    double mx = 0, mn = 0;
    // The maximum comes before the minimum in the argument list. Both are double pointers, so
    // swapping them would compile without complaint.
    hvpexMinMax(4, values, &mx, &mn);
    EXPECT_EQ(mx, 7.0);
    EXPECT_EQ(mn, -1.0);
    // mx and mn still hold 7 and -1 from the call before. A result of 3 for both shows that old
    // contents do not take part.
    hvpexMinMax(1, values, &mx, &mn);
    EXPECT_EQ(mx, 3.0);
    EXPECT_EQ(mn, 3.0);
    mx = mn = 42;
    // A count of 0 writes nothing, so a caller must set both values first if the list can be
    // empty.
    hvpexMinMax(0, values, &mx, &mn);
    EXPECT_EQ(mx, 42.0);
    EXPECT_EQ(mn, 42.0);
}

// ---------------------------------------------------------------------------------------------------------
// Rays

TEST(hvpexGeometryTest, RayPlane) {
    const V n(0, 0, 1); // plane z = 1
    struct Case {
        V o, d;
        int want;
        double t; // 42 when t must stay unwritten
    };
    // The plane is n . p + offset = 0, here with an offset of -1. t counts in lengths of the
    // direction, so (0, 0, 4) reaches z = 1 at 0.25. A return of 0 does not mean t is unwritten: a
    // plane behind the origin still stores -1. Only the parallel case leaves it alone.
    const Case cases[] = {
        {V(0, 0, 0), V(0, 0, 1), 1, 1.0},
        {V(0, 0, 0), V(0, 0, 4), 1, 0.25},
        {V(0, 0, 0), V(0, 0, -1), 0, -1.0},
        {V(0, 0, 1 - 0.000005), V(0, 0, 1), 0, 0.000005}, // written, but not beyond 1e-5
        {V(0, 0, 1 - 0.00002), V(0, 0, 1), 1, 0.00002},
        {V(0, 0, 0), V(1, 0, 0.9e-5), 0, 42.0}, // parallel within 1e-5
        {V(0, 0, 0), V(1, 0, 1.1e-5), 1, 1.0 / 1.1e-5},
    };
    for (const Case& c : cases) {
        double t = 42.0;
        EXPECT_EQ(hvpexRayPlane(c.o, c.d, n, -1.0, &t), c.want);
        // t ranges from 5e-6 to about 90,909 in this table, so the tolerance is relative to the
        // expected value.
        EXPECT_NEAR(t, c.t, 1e-9 * std::fabs(c.t));
    }
    // A caller who needs only the yes or no may pass null for t.
    EXPECT_EQ(hvpexRayPlane(V(0, 0, 0), V(0, 0, 1), n, -1.0, nullptr), 1);
}

TEST(hvpexGeometryTest, RayHitsDoubledBox) {
    // Box [0, 1]^3 is tested as [-0.5, 1.5]^3.
    const hvpexBox box = Box(0, 0, 0, 1, 1, 1);
    struct Case {
        V o, d;
        int want;
    };
    // The box grows about its centre: half a side is 0.5, doubled 1, around 0.5. A result of 1
    // therefore says only that the ray comes near the box. The slack is about 1e-5, and a box
    // behind the origin does not count.
    const Case cases[] = {
        {V(-5, 0.5, 0.5), V(1, 0, 0), 1},
        {V(-5, 1.4, 0.5), V(1, 0, 0), 1}, // misses the box, inside the doubled one
        {V(-5, 1.6, 0.5), V(1, 0, 0), 0},
        {V(-5, 1.5 + 0.5e-5, 0.5), V(1, 0, 0), 1},
        {V(-5, 1.5 + 2e-5, 0.5), V(1, 0, 0), 0},
        {V(-5, -0.5 - 2e-5, 0.5), V(1, 0, 0), 0},
        {V(5, 0.5, 0.5), V(1, 0, 0), 0}, // box behind the origin
        {V(5, 0.5, 0.5), V(-1, 0, 0), 1},
        {V(0.5, 0.5, 0.5), V(0, 0, 1), 1},
        {V(-3, -1.1, 0.5), V(1, 1, 0), 1}, // y - x = 1.9 passes the doubled corner
        {V(-3, -0.9, 0.5), V(1, 1, 0), 0}, // y - x = 2.1 does not
        {V(-4, -4, -4), V(1, 1, 1), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvpexRayHitsBox(c.o, c.d, box), c.want) << c.o.y;
}

TEST(hvpexGeometryTest, PointInTriangleByAngleSum) {
    const V a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    // Beyond the middle of bc by d the angle sum falls short of 2 pi by 4 atan(2 d / |bc|); 0.0024 and 0.0026
    // per axis give 0.0096 and 0.0104.
    struct Case {
        V p;
        int want;
    };
    // The limit on the missing angle lies near 0.01 radians, so along the long edge a point 0.0034
    // outside still passes. A point 2e-5 below ab would lose only about 1e-4 radians and pass as
    // well; it is the check against the triangle's box that rejects it. At a corner one of the
    // vectors has no length, and the answer must still be 1.
    const Case cases[] = {
        {a, 1},
        {b, 1},
        {c, 1},
        {V(1, 0, 0), 1},
        {V(1, 1, 0), 1},
        {V(0, 1, 0), 1},
        {V(0.5, 0.5, 0), 1},
        {V(1e-7, 1e-7, 0), 1},
        {V(1.0024, 1.0024, 0), 1},
        {V(1.0026, 1.0026, 0), 0},
        {V(1, 1.2, 0), 0},
        {V(3, 0, 0), 0},
        {V(0.5, 0.5, 0.5e-5), 1},
        {V(0.5, 0.5, 2e-5), 0}, // outside the triangle's box
        {V(0.5, -2e-5, 0), 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(hvpexPointInTriangle(k.p, a, b, c), k.want) << k.p.x << " " << k.p.y;
}

TEST(hvpexGeometryTest, RayTriangle) {
    const V a(0, 0, 1), b(2, 0, 1), c(0, 2, 1);
    // Receives the squared distance from the origin to the hit, not the ray parameter. From z = 3
    // down to z = 1 it is 4, and the length of the direction has no influence. The -1 catches a
    // write on a miss.
    double d2 = -1;
    EXPECT_EQ(hvpexRayTriangle(V(0.5, 0.5, 0), V(0, 0, 2), a, b, c, V(0, 0, 1), &d2), 1);
    EXPECT_DOUBLE_EQ(d2, 1.0);
    // The ray comes from the other side with the normal reversed, so a hit does not depend on the
    // side of the triangle.
    EXPECT_EQ(hvpexRayTriangle(V(0.5, 0.5, 3), V(0, 0, -1), a, b, c, V(0, 0, -1), &d2), 1);
    EXPECT_DOUBLE_EQ(d2, 4.0);
    EXPECT_EQ(hvpexRayTriangle(V(0, 0, 0), V(1, 1, 2), a, b, c, V(0, 0, 1), &d2), 1);
    EXPECT_DOUBLE_EQ(d2, 0.25 + 0.25 + 1.0);
    d2 = -1;
    EXPECT_EQ(hvpexRayTriangle(V(1.5, 1.5, 0), V(0, 0, 1), a, b, c, V(0, 0, 1), &d2), 0);  // beside it
    EXPECT_EQ(hvpexRayTriangle(V(0.5, 0.5, 0), V(0, 0, -1), a, b, c, V(0, 0, 1), &d2), 0); // behind
    EXPECT_EQ(hvpexRayTriangle(V(0.5, 0.5, 0), V(1, 0, 0), a, b, c, V(0, 0, 1), &d2), 0);  // parallel
    EXPECT_EQ(d2, -1.0);
}

// ---------------------------------------------------------------------------------------------------------
// Planes and triangles against boxes

TEST(hvpexGeometryTest, PlaneBoxOverlap) {
    const V h(1, 1, 1);
    struct Case {
        V n;
        double offset;
        int want;
    };
    // The box is centred on the origin with half sizes h, and the plane is n . x + offset = 0. It
    // meets the box while |offset| is at most |nx| + |ny| + |nz| here. For (1, 1, 1) that is 3, so
    // -3 touches a corner and -3.1 misses; for (-1, 2, -1) it is 4. The slack is about 1e-8.
    const Case cases[] = {
        {V(0, 0, 1), 0.0, 1},         {V(0, 0, 1), -1.0, 1},         {V(0, 0, 1), -1.0 - 0.5e-8, 1},
        {V(0, 0, 1), -1.0 - 2e-8, 0}, {V(0, 0, 1), 1.0 + 0.5e-8, 1}, {V(0, 0, 1), 1.0 + 2e-8, 0},
        {V(1, 1, 1), -3.0, 1},        {V(1, 1, 1), -3.1, 0},         {V(-1, 0, 0), -1.0, 1},
        {V(-1, 0, 0), -1.1, 0},       {V(-1, 2, -1), 3.9, 1},        {V(-1, 2, -1), 4.1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvpexPlaneBoxOverlap(c.n, c.offset, h), c.want) << c.offset;
}

TEST(hvpexGeometryTest, PlaneCrossesBox) {
    const hvpexBox box = Box(0, 0, 0, 2, 2, 2);
    const double r2 = std::sqrt(0.5);
    struct Case {
        V point, n;
        int want;
    };
    // The plane is given by a point, which need not lie in the box. The slack is 1e-5 as a true
    // distance: with the normal (3, 0, 0) an offset of 0.9e-5 would read as 2.7e-5 and miss if the
    // length were not divided out.
    const Case cases[] = {
        {V(2 + 0.9e-5, 0, 0), V(1, 0, 0), 1},
        {V(2 + 1.1e-5, 0, 0), V(1, 0, 0), 0},
        {V(-1.1e-5, 0, 0), V(-1, 0, 0), 0},
        {V(1, 1, 1), V(0, 1, 0), 1},
        {V(2, 2, 0), V(r2, r2, 0), 1}, // touches the edge x = y = 2
        {V(2.001, 2.001, 0), V(r2, r2, 0), 0},
        // The result does not depend on the length of the normal.
        {V(2.5, 0, 0), V(3, 0, 0), 0},
        {V(1.5, 0, 0), V(3, 0, 0), 1},
        {V(2 + 0.9e-5, 0, 0), V(3, 0, 0), 1},
        {V(2.001, 2.001, 0), V(5, 5, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvpexPlaneCrossesBox(c.point, c.n, box), c.want) << c.point.x;
}

// Adds up how far the point sticks out on each axis and is exactly 0 inside or on the box, which
// the oracle relies on. For centre 0 and half sizes 1, the point (2, 0.5, 4) sticks out by 1, 0
// and 3, giving sqrt(10).
double PointBoxDistance(const V& p, const V& centre, const V& half) {
    double s = 0.0;
    for (int i = 0; i < 3; ++i) {
        double d = std::max(0.0, std::fabs(p[i] - centre[i]) - half[i]);
        s += d * d;
    }
    return std::sqrt(s);
}

// 1 overlap, 0 apart, -1 when the samples cannot tell.
int TriangleBoxOracle(const V& centre, const V& half, const V& a, const V& b, const V& c, int n) {
    double best = std::numeric_limits<double>::infinity();
    ForEachSample(a, b, c, n, [&](const V& q) { best = std::min(best, PointBoxDistance(q, centre, half)); });
    // One sample in the box proves an overlap. Apart is proven only when the nearest sample is
    // farther than the spacing, since the triangle could otherwise reach the box between two
    // samples. The extra 1e-6 keeps near-touching cases undecided.
    if (best == 0.0) return 1;
    return best > SampleSpacing(a, b, c, n) + 1e-6 ? 0 : -1;
}

TEST(hvpexGeometryTest, TriangleBoxOverlapAgainstSampling) {
    const V centre(0, 0, 0), half(1, 1, 1);
    struct Case {
        std::string name;
        V a, b, c;
        int want;
    };
    // In the first edge-axis case the triangle's box covers the corner of the cube and its plane z
    // = 0 cuts the cube. Its long edge is x + y = 3 while the cube reaches only x + y = 2, so
    // dropping the edge axes from the function would report an overlap.
    const std::vector<Case> cases = {
        {"through the centre", V(-2, -2, 0), V(2, -2, 0.5), V(0, 2, -0.5), 1},
        {"inside", V(-0.5, -0.5, 0), V(0.5, -0.5, 0), V(0, 0.5, 0.2), 1},
        {"one vertex inside", V(0.5, 0.5, 0.5), V(3, 0.5, 0.5), V(0.5, 3, 0.5), 1},
        {"box inside a large triangle", V(-10, -10, 0.3), V(10, -10, 0.3), V(0, 10, 0.3), 1},
        {"nicks a box corner edge", V(3, -1.5, 0), V(-1.5, 3, 0), V(3, 3, 0), 1},
        {"apart along x", V(1.5, -1, -1), V(3, 1, 0), V(2, 0, 1), 0},
        {"apart along -z", V(-1, -1, -1.3), V(1, -1, -1.5), V(0, 1, -2), 0},
        {"apart along the plane normal only", V(3.5, 0, 0), V(0, 3.5, 0), V(0, 0, 3.5), 0},
        // Boxes and plane overlap; only an edge axis (z x edge, y x edge, a tilted plane) separates.
        {"edge axis in z = 0", V(3, 0, 0), V(0, 3, 0), V(3, 3, 0), 0},
        {"edge axis in x = 0", V(0, 3, 0), V(0, 0, 3), V(0, 3, 3), 0},
        {"edge axis, tilted plane", V(3, 0, 0), V(0, 3, 0), V(2.5, 2.5, 1), 0},
        {"edge axis in y = 0.5", V(-3, 0.5, 0), V(0, 0.5, -3), V(-3, 0.5, -3), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Checks the table itself first. If the sampled answer disagrees with want, the test stops
        // before the function is blamed for a wrong entry.
        ASSERT_EQ(TriangleBoxOracle(centre, half, k.a, k.b, k.c, 400), k.want);
        EXPECT_EQ(hvpexTriangleBoxOverlap(centre, half, k.a, k.b, k.c), k.want);
        // Starting at another vertex must not change the answer, though it changes the order in
        // which the edges are tried.
        EXPECT_EQ(hvpexTriangleBoxOverlap(centre, half, k.c, k.a, k.b), k.want);
    }
    // The box form with an off-centre box: the same cases moved by (5, -3, 2).
    const V shift(5, -3, 2);
    const hvpexBox moved = Box(4, -4, 1, 6, -2, 3);
    for (const Case& k : cases)
        EXPECT_EQ(hvpexTriangleBoxOverlap(moved, k.a + shift, k.b + shift, k.c + shift), k.want) << k.name;
}

TEST(hvpexGeometryTest, TriangleBoxOverlapRandomAgainstSampling) {
    Rng rng(20260101);
    // Off-centre and with three different half sizes, so that mixed-up axes or a forgotten centre
    // show.
    const V centre(0.3, -0.2, 0.1), half(1.0, 0.5, 0.75);
    int decided[2] = {0, 0};
    for (int i = 0; i < 900; ++i) {
        V base = rng.Point(-2.5, 2.5);
        // The size alternates between large triangles, which cross the box more readily, and small
        // ones, so that both answers turn up.
        double size = i % 2 ? 1.5 : 4.0;
        V a = base + rng.Point(-size, size), b = base + rng.Point(-size, size),
          c = base + rng.Point(-size, size);
        int want = TriangleBoxOracle(centre, half, a, b, c, 150);
        // Undecided cases must be left out before the next line, as want serves there as an array
        // index and -1 would be out of range.
        if (want < 0) continue;
        ++decided[want];
        EXPECT_EQ(hvpexTriangleBoxOverlap(centre, half, a, b, c), want) << "case " << i;
    }
    // The sweep is worth something only when both answers occur often.
    EXPECT_GT(decided[0], 100);
    EXPECT_GT(decided[1], 100);
}

// ---------------------------------------------------------------------------------------------------------
// Point to triangle

// Independent of the region method: on the triangle's plane and on the inner side of every edge.
void ExpectOnTriangle(const V& q, const V& a, const V& b, const V& c) {
    V n = hvpexCross(b - a, c - a);
    // The length of n is twice the area and must not be 0, so this check is not for collapsed
    // triangles. Dividing by it makes the first value a distance from the plane; the other three
    // are the edge length times the distance inside that edge. Because n comes from the same
    // vertex order, either winding works.
    double scale = hvpexLength(n);
    EXPECT_NEAR(hvpexDot(n, q - a) / scale, 0.0, 1e-9);
    EXPECT_GE(hvpexDot(hvpexCross(b - a, q - a), n) / scale, -1e-9);
    EXPECT_GE(hvpexDot(hvpexCross(c - b, q - b), n) / scale, -1e-9);
    EXPECT_GE(hvpexDot(hvpexCross(a - c, q - c), n) / scale, -1e-9);
}

// The nearest point must be on the triangle, at least as close as every sample, and no farther than the
// sample spacing beyond the nearest sample.
void ExpectClosestAgainstSampling(const V& p, const V& a, const V& b, const V& c, int n) {
    V out;
    // The return value is the squared distance, hence the square roots below. It is also checked
    // against the returned point, so the two outputs cannot drift apart.
    double d2 = hvpexClosestPointOnTriangle(p, a, b, c, out);
    double bf = std::numeric_limits<double>::infinity();
    ForEachSample(a, b, c, n, [&](const V& q) { bf = std::min(bf, hvpexDot(p - q, p - q)); });
    ExpectOnTriangle(out, a, b, c);
    EXPECT_NEAR(d2, hvpexDot(p - out, p - out), 1e-12 * (1 + d2));
    EXPECT_LE(std::sqrt(d2), std::sqrt(bf) + 1e-12);
    // Some sample lies within the spacing of the true nearest point, so the best sample is at most
    // that much farther away. A smaller d2 would mean a distance that no point of the triangle
    // has.
    EXPECT_GE(std::sqrt(d2), std::sqrt(bf) - SampleSpacing(a, b, c, n));
}

TEST(hvpexGeometryTest, ClosestPointOnTriangleEveryRegion) {
    struct Case {
        std::string name;
        V a, b, c, p;
        int region;
        V nearest;
    };
    const V a(0, 0, 0), b(4, 0, 0), c(1, 3, 0); // acute
    // With a and b, co makes a triangle obtuse at co, ao one obtuse at a, bo one obtuse at b.
    const V co(2, 0.5, 0), ao(-1, 0.5, 0), bo(5, 0.5, 0);
    // The points are lifted off the plane by this height. The region depends on the foot of the
    // perpendicular alone, so the height must not change it.
    const double h = 0.5;
    const std::vector<Case> cases = {
        {"inside", a, b, c, V(1.5, 1, h), 0, V(1.5, 1, 0)},
        {"beyond bc", a, b, c, V(3.5, 2.5, h), 1, V(2.5, 1.5, 0)},
        {"beyond c", a, b, c, V(1, 5, h), 2, c},
        {"beyond ca", a, b, c, V(-1, 2, h), 3, V(0.5, 1.5, 0)},
        {"beyond a", a, b, c, V(-1, -1, -h), 4, a},
        {"beyond ab", a, b, c, V(2, -1, h), 5, V(2, 0, 0)},
        {"beyond b", a, b, c, V(5.5, -0.5, h), 6, b},
        // Vertex regions whose nearest point lies on one of the two edges; t = (p - start) . d / |d|^2.
        {"beyond obtuse c, on bc", a, b, co, V(3.8, 1.05, h), 2, b + (co - b) * (0.925 / 4.25)},
        {"beyond obtuse c, on ca", a, b, co, V(0.2, 1.05, h), 2, co * (0.925 / 4.25)},
        {"beyond obtuse a, on ab", a, b, ao, V(0.6, -0.5, h), 4, V(0.6, 0, 0)},
        {"beyond obtuse b, on bc", a, b, bo, V(4.7, -0.05, h), 6, b + (bo - b) * (0.675 / 1.25)},
        {"beyond obtuse b, on ab", a, b, bo, V(3.4, -0.5, h), 6, V(3.4, 0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The region from the point's unconstrained plane parameters.
        V e0 = k.b - k.a, e1 = k.c - k.a, w = k.a - k.p;
        double A = hvpexDot(e0, e0), B = hvpexDot(e0, e1), C = hvpexDot(e1, e1);
        double D = hvpexDot(e0, w), E = hvpexDot(e1, w);
        // These are the two plane parameters multiplied by the determinant, and the determinant.
        // For "inside", A, B, C are 16, 4, 10 and D, E are -6, -4.5, which gives 42, 48 and 144.
        // Both parameters are positive and 42 + 48 is below 144, so the region is 0. Odd regions
        // lie beyond an edge, even ones from 2 on beyond a corner.
        EXPECT_EQ(hvpexTriangleRegion(B * E - C * D, B * D - A * E, A * C - B * B), k.region);
        ExpectClosestAgainstSampling(k.p, k.a, k.b, k.c, 600);
        V out;
        hvpexClosestPointOnTriangle(k.p, k.a, k.b, k.c, out);
        ExpectVec(out, k.nearest, 1e-12);
    }
}

TEST(hvpexGeometryTest, ClosestPointOnTriangleRandomAgainstSampling) {
    Rng rng(77);
    for (int tri = 0; tri < 40; ++tri) {
        V a = rng.Point(-2, 2), b = rng.Point(-2, 2), c = rng.Point(-2, 2);
        // Skips triangles with an area below 0.25. On a sliver the checks divide by a tiny normal,
        // and their 1e-9 limits would measure rounding instead of the function.
        if (hvpexLength(hvpexCross(b - a, c - a)) < 0.5) continue;
        for (int i = 0; i < 25; ++i) {
            SCOPED_TRACE(std::to_string(tri) + "/" + std::to_string(i));
            // Points come from twice the range of the vertices, so many of them fall outside the
            // triangle and exercise its edges and corners.
            ExpectClosestAgainstSampling(rng.Point(-4, 4), a, b, c, 150);
        }
    }
}

TEST(hvpexGeometryTest, ClosestPointOnCollapsedTriangleIsFinite) {
    V out;
    // Collinear vertices: the plane solve has nothing to divide by.
    EXPECT_DOUBLE_EQ(hvpexClosestPointOnTriangle(V(0.5, 1, 0), V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), out), 1.0);
    ExpectVec(out, V(0.5, 0, 0));
    // The vertices span the segment from x = 0 to x = 2 and the point lies beyond its end: 1 along
    // x and 2 up, so 1 + 4 = 5 squared. Stopping at b, the middle vertex, would give 8.
    EXPECT_DOUBLE_EQ(hvpexClosestPointOnTriangle(V(3, 0, 2), V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), out), 5.0);
    ExpectVec(out, V(2, 0, 0));
    EXPECT_DOUBLE_EQ(hvpexClosestPointOnTriangle(V(1, 1, 2), V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), out), 1.0);
    ExpectVec(out, V(1, 1, 1));
    EXPECT_DOUBLE_EQ(hvpexClosestPointOnTriangle(V(0, 3, 0), V(0, 0, 0), V(0, 0, 0), V(0, 2, 0), out), 1.0);
    ExpectVec(out, V(0, 2, 0));
}

TEST(hvpexGeometryTest, SphereTouchesAndCloserTriangle) {
    const V a(0, 0, 0), b(2, 0, 0), c(0, 2, 0), centre(0.5, 0.5, 1); // distance 1
    // The nearest point of the triangle is (0.5, 0.5, 0), straight below the centre, so a radius
    // of exactly 1 touches and counts.
    EXPECT_EQ(hvpexSphereTouchesTriangle(centre, 1.0, a, b, c), 1);
    EXPECT_EQ(hvpexSphereTouchesTriangle(centre, 0.999996, a, b, c), 1); // r^2 + 1e-5 = 1.000002
    EXPECT_EQ(hvpexSphereTouchesTriangle(centre, 0.99999, a, b, c), 0);  // r^2 + 1e-5 = 0.99999
    EXPECT_EQ(hvpexSphereTouchesTriangle(V(5, 5, 0), 1.0, a, b, c), 0);

    // The last argument is the gain required before a triangle replaces the best one. From 2.0 to
    // 1.0 the gain is 1.0 and best is updated; from 1.4 it is 0.4, less than 0.5, so best stays.
    double best = 2.0;
    EXPECT_EQ(hvpexCloserTriangle(centre, a, b, c, &best, 0.5), 1);
    EXPECT_DOUBLE_EQ(best, 1.0);
    best = 1.4;
    EXPECT_EQ(hvpexCloserTriangle(centre, a, b, c, &best, 0.5), 0);
    EXPECT_EQ(best, 1.4);
}

TEST(hvpexGeometryTest, BoxSphereOverlapModes) {
    const double lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    struct Case {
        int mode;
        V centre;
        double r;
        int want;
    };
    // The box spans -1 to 1, so from its centre the faces are 1 away and the corners sqrt(3). A
    // hollow sphere must cut something: in mode 0 a radius of 0.5 stays inside and 2.0 encloses
    // the box, both 0. Mode 3 has no slack. In mode 2, (1 - 0.4e-5)^2 + 1e-5 is just above 1 and
    // (1 - 1e-5)^2 + 1e-5 just below. An unknown mode such as 7 gives 0.
    const Case cases[] = {
        // 3: solid box, solid sphere
        {3, V(2, 0, 0), 0.99, 0},
        {3, V(2, 0, 0), 1.0, 1},
        {3, V(2, 2, 2), 1.74, 1},
        {3, V(2, 2, 2), 1.73, 0},
        {3, V(0, 0, 0), 0.1, 1},
        {3, V(1 + 0.5e-5, 0, 0), 1e-6, 0},
        // 2: solid box, hollow sphere, with 1e-5 slack
        {2, V(0, 0, 0), 0.5, 1},
        {2, V(0, 0, 0), 1.732, 1},  // r^2 = 2.99982, farthest corner 3
        {2, V(0, 0, 0), 1.7321, 0}, // r^2 = 3.00017 encloses the box
        {2, V(2, 0, 0), 1 - 0.4e-5, 1},
        {2, V(2, 0, 0), 1 - 1e-5, 0},
        {2, V(1 + 0.5e-5, 0, 0), 1e-6, 1}, // a sphere of 1e-6 just outside the face still counts
        // 0: hollow box, hollow sphere
        {0, V(0, 0, 0), 0.5, 0},
        {0, V(0, 0, 0), 1.01, 1},
        {0, V(0, 0, 0), 2.0, 0},
        {0, V(2, 0, 0), 0.5, 0},
        {0, V(2, 0, 0), 1.5, 1},
        // 1: hollow box, solid sphere
        {1, V(0, 0, 0), 0.5, 0},
        {1, V(0, 0, 0), 1.0, 1},
        {1, V(0, 0, 0), 5.0, 1},
        {1, V(2, 0, 0), 0.99, 0},
        {1, V(2, 0, 0), 1.01, 1},
        {7, V(0, 0, 0), 1.0, 0},
    };
    for (const Case& c : cases) {
        const double ctr[3] = {c.centre.x, c.centre.y, c.centre.z};
        EXPECT_EQ(hvpexBoxSphereOverlap(3, lo, hi, ctr, c.r, c.mode), c.want) << c.mode << " r " << c.r;
    }
    const double ctr2[2] = {2, 2};
    // The first argument is the number of dimensions. With 2 the third entries of lo and hi play
    // no part, and ctr2 has only two.
    EXPECT_EQ(hvpexBoxSphereOverlap(2, lo, hi, ctr2, 1.5, 3), 1); // corner at sqrt 2
    EXPECT_EQ(hvpexBoxSphereOverlap(2, lo, hi, ctr2, 1.4, 3), 0);

    const hvpexBox box = Box(-1, -1, -1, 1, 1, 1);
    // Same answers as solid against solid: touching at distance 1 counts, 0.99 falls short, and a
    // small sphere inside the box counts.
    EXPECT_EQ(hvpexSolidSphereBox(0, 0, 2, 1.0, box), 1);
    EXPECT_EQ(hvpexSolidSphereBox(0, 0, 2, 0.99, box), 0);
    EXPECT_EQ(hvpexSolidSphereBox(0.1, 0.2, 0.3, 0.01, box), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Segment and plane, polygons

TEST(hvpexGeometryTest, SegmentPlaneCodes) {
    const V planePoint(5, 5, 0), n(0, 0, 1);
    const V none(9, 9, 9);
    struct Case {
        V a, b;
        double tol;
        int code;
        V out;
    };
    // The codes: 0 no contact, 1 a crossing between the ends, 2 the first end on the plane, 3 the
    // second end, 4 the whole segment in the plane. For 2 and 3 the end is returned as it is, not
    // moved onto the plane, so z stays 0.5e-5. Codes 0 and 4 write no point, and callers must not
    // read out then.
    const Case cases[] = {
        {V(1, 2, -1), V(3, 2, 1), 1e-5, 1, V(2, 2, 0)},
        {V(0, 0, -1), V(0, 0, 3), 1e-5, 1, V(0, 0, 0)},
        {V(0, 0, 0), V(0, 0, 1), 1e-5, 2, V(0, 0, 0)},
        {V(0, 0, -1), V(1, 0, 0), 1e-5, 3, V(1, 0, 0)},
        {V(0, 0, 0.5e-5), V(0, 0, 1), 1e-5, 2, V(0, 0, 0.5e-5)},
        {V(0, 0, 2e-5), V(0, 0, 1), 1e-5, 0, none},
        {V(0, 0, -1), V(0, 0, -0.5e-5), 1e-5, 3, V(0, 0, -0.5e-5)},
        {V(0, 0, 1), V(0, 0, 2), 1e-5, 0, none},
        // Parallel to the plane.
        {V(0, 0, 0), V(1, 0, 0), 1e-5, 4, none},
        {V(0, 0, 1), V(1, 0, 1), 1e-5, 0, none},
        {V(0, 0, 0.5e-5), V(1, 0, 1.2e-5), 1e-5, 2, V(0, 0, 0.5e-5)},
        {V(0, 0, 1.2e-5), V(1, 0, 0.5e-5), 1e-5, 3, V(1, 0, 0.5e-5)},
        // The tolerance is the caller's.
        {V(0, 0, 0.05), V(0, 0, 1), 0.1, 2, V(0, 0, 0.05)},
        {V(0, 0, 0.05), V(0, 0, 1), 0.01, 0, none},
    };
    for (const Case& c : cases) {
        V out = none;
        EXPECT_EQ(hvpexSegmentPlane(c.a, c.b, planePoint, n, out, c.tol), c.code) << c.a.z << " " << c.b.z;
        ExpectVec(out, c.out);
    }
}

TEST(hvpexGeometryTest, PolygonNormal) {
    const V square[] = {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)};
    V n;
    // Counter-clockwise seen from above gives +z, so the vertex order sets the sign of the normal.
    EXPECT_EQ(hvpexPolygonNormal(square, 4, n), 1);
    ExpectVec(n, V(0, 0, 1));
    // The first three points are collinear; the fourth decides.
    const V straightStart[] = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(2, 0, 1)};
    EXPECT_EQ(hvpexPolygonNormal(straightStart, 4, n), 1);
    ExpectVec(n, V(0, -1, 0));
    const V line[] = {V(0, 0, 0), V(1, 1, 1), V(2, 2, 2), V(5, 5, 5)};
    // A straight line has no normal. The call returns 0 and must leave this value alone.
    n = V(7, 7, 7);
    EXPECT_EQ(hvpexPolygonNormal(line, 4, n), 0);
    EXPECT_EQ(n, V(7, 7, 7));
    EXPECT_EQ(hvpexPolygonNormal(square, 2, n), 0);
}

TEST(hvpexGeometryTest, PointInPolygonOnEachDominantPlane) {
    // The L shape (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), laid into three planes.
    const double lu[] = {0, 2, 2, 1, 1, 0}, lv[] = {0, 0, 1, 1, 2, 2};
    // Each map keeps u and v as two of the coordinates and tilts the third a little. The normals
    // are along (-0.3, -0.2, 1), (1, 0.1, 0) and (0, -1, 0.5), so each plane has a different
    // largest component.
    auto onZ = [](double u, double v) { return V(u, v, 0.3 * u + 0.2 * v + 1); };
    auto onX = [](double u, double v) { return V(4 - 0.1 * u, u, v); };
    auto onY = [](double u, double v) { return V(u, 0.5 * v - 3, v); };
    struct Probe {
        double u, v;
        int want;
    };
    // (1.5, 1.5) lies in the cut-out of the L. Points on the outline count as inside, including
    // the inner corner (1, 1).
    const Probe probes[] = {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {0.5, 1.5, 1}, {1.5, 1.5, 0}, {2, 0.5, 1},
                            {1, 1.5, 1},   {3, 0.5, 0},   {-0.1, 1, 0},  {1, 1, 1}};
    // The plus turns each lambda into a plain function pointer. Without it the three have
    // different types and the list in braces does not compile.
    for (auto map : {+onZ, +onX, +onY}) {
        V poly[6];
        for (int i = 0; i < 6; ++i)
            poly[i] = map(lu[i], lv[i]);
        for (const Probe& p : probes)
            EXPECT_EQ(hvpexPointInPolygon(poly, 6, map(p.u, p.v)), p.want) << p.u << " " << p.v;
    }
    const V line[] = {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)};
    // The three points have no normal, so the answer is 0 even for a point on them. The 2D version
    // below answers 1 in the same situation.
    EXPECT_EQ(hvpexPointInPolygon(line, 3, V(1, 0, 0)), 0);
}

TEST(hvpexGeometryTest, PointInPolygon2D) {
    struct Case {
        std::string name;
        std::vector<double> xy;
        double px, py;
        int want;
    };
    const std::vector<double> square = {0, 0, 2, 0, 2, 2, 0, 2};
    // At y = 1 a level line passes through two vertices. Counting a vertex once for each of its
    // edges would give the wrong parity for points left of the shape.
    const std::vector<double> diamond = {1, 0, 2, 1, 1, 2, 0, 1};
    // Coordinates are stored as x, y pairs. Here both neighbours of the run lie above y = 1, so it
    // must not change the parity; in step one lies below and one above, so it must.
    const std::vector<double> notch = {0, 0, 4, 0, 4, 2, 3, 2,
                                       3, 1, 2, 1, 2, 2, 0, 2};             // run on y = 1, touching
    const std::vector<double> step = {0, 0, 4, 0, 4, 1, 2, 1, 2, 2, 0, 2};  // run on y = 1, crossing
    const std::vector<double> spike = {0, 0, 4, 0, 4, 2, 3, 1, 2, 2, 0, 2}; // vertex on y = 1, touching
    const std::vector<Case> cases = {
        {"square inside", square, 1, 1, 1},
        {"square outside", square, 3, 1, 0},
        {"square left", square, -1, 1, 0},
        {"square on an edge", square, 2, 1, 1},
        {"square on the bottom edge", square, 1, 0, 1},
        {"square at a vertex", square, 2, 2, 1},
        {"square at the first vertex", square, 0, 0, 1},
        {"square 0.5e-9 outside an edge", square, 2 + 0.5e-9, 1, 1},
        {"square 2e-9 outside an edge", square, 2 + 2e-9, 1, 0},
        {"square 2e-9 below the bottom", square, 1, -2e-9, 0},
        {"diamond inside level with two vertices", diamond, 1, 1, 1},
        {"diamond left, level with two vertices", diamond, -0.5, 1, 0},
        {"diamond right", diamond, 2.5, 1, 0},
        {"diamond on a slanted edge", diamond, 0.5, 0.5, 1},
        {"diamond at its right vertex", diamond, 2, 1, 1},
        {"diamond at its top vertex", diamond, 1, 2, 1},
        {"diamond 2e-9 above its top vertex", diamond, 1, 2 + 2e-9, 0},
        {"notch inside, run touches", notch, 1, 1, 1},
        {"notch on the run", notch, 2.5, 1, 1},
        {"notch in the cut-out", notch, 2.5, 1.5, 0},
        {"notch left of everything", notch, -1, 1, 0},
        {"step inside, run crosses", step, 1, 1, 1},
        {"step on the run", step, 3, 1, 1},
        {"step right of the run", step, 5, 1, 0},
        {"step left of everything", step, -1, 1, 0},
        {"spike inside, vertex touches", spike, 1, 1, 1},
        {"spike at the vertex", spike, 3, 1, 1},
        {"spike beside the vertex", spike, 3.5, 1, 1},
        {"flat polygon on it", {0, 0, 1, 0, 2, 0}, 0.5, 0, 1},
        {"flat polygon beside it", {0, 0, 1, 0, 2, 0}, 3, 0, 0},
        {"empty", {}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        const double p[2] = {k.px, k.py};
        EXPECT_EQ(hvpexPointInPolygon2D(k.xy.data(), int(k.xy.size() / 2), p), k.want) << k.name;
        // The answer must not depend on which vertex the polygon starts at.
        std::vector<double> rotated(k.xy);
        // Two doubles make one vertex: the square 0 0 2 0 2 2 0 2 becomes 2 0 2 2 0 2 0 0. The
        // size check keeps begin() + 2 valid for the empty polygon.
        if (rotated.size() >= 4) std::rotate(rotated.begin(), rotated.begin() + 2, rotated.end());
        EXPECT_EQ(hvpexPointInPolygon2D(rotated.data(), int(rotated.size() / 2), p), k.want)
            << k.name << " rotated";
    }
}

TEST(hvpexGeometryTest, Between2D) {
    struct Case {
        double a[2], p[2], b[2];
        int want;
    };
    // a is the point under test, p and b the ends, in either order and with a slack of 1e-5. Only
    // one axis is compared: (5, 1) counts as between (0, 0) and (0.5e-5, 2) because y alone
    // decides. The caller must already know that the three points are on one line.
    const Case cases[] = {
        {{1, 0}, {0, 0}, {2, 0}, 1},        {{2 + 0.5e-5, 0}, {0, 0}, {2, 0}, 1},
        {{2 + 2e-5, 0}, {0, 0}, {2, 0}, 0}, {{-2e-5, 0}, {2, 0}, {0, 0}, 0},
        {{0, 1}, {0, 0}, {0, 2}, 1},        {{0, 3}, {0, 0}, {0, 2}, 0},
        {{5, 1}, {0, 0}, {0.5e-5, 2}, 1}, // x extent within 1e-5: y decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvpexBetween2D(c.a, c.p, c.b), c.want) << c.a[0] << " " << c.a[1];
}

TEST(hvpexGeometryTest, SegmentsIntersect2D) {
    struct Case {
        std::string name;
        double a1[2], a2[2], b1[2], b2[2];
        int want;
        double o1[2], o2[2];
    };
    // A result of 1 means a single point, 2 a shared stretch with its two ends. Those ends follow
    // the direction of A: for A from 2 to 0 and B from 3 to 1 they are (2, 0), then (1, 0).
    // Collinear segments that share just an end give 1. Segments shrunk to points match within
    // 1e-5, and the point reported is A's.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}, {}},
        {"apart", {0, 0}, {1, 1}, {3, 0}, {2, 1}, 0, {}, {}},
        {"T at an end", {0, 0}, {2, 0}, {1, 0}, {1, 1}, 1, {1, 0}, {}},
        {"end 1e-13 short of the other", {0, 0}, {2, 0}, {1, 1e-13}, {1, 1}, 1, {1, 0}, {}},
        {"end 1e-11 short of the other", {0, 0}, {2, 0}, {1, 1e-11}, {1, 1}, 0, {}, {}},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, {}, {}},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 2, {1, 0}, {2, 0}},
        {"collinear, reversed", {2, 0}, {0, 0}, {3, 0}, {1, 0}, 2, {2, 0}, {1, 0}},
        {"collinear, A inside B", {1, 1}, {2, 2}, {0, 0}, {4, 4}, 2, {1, 1}, {2, 2}},
        {"collinear vertical", {0, 0}, {0, 2}, {0, 1}, {0, 3}, 2, {0, 1}, {0, 2}},
        {"collinear touching", {0, 0}, {1, 0}, {1, 0}, {2, 0}, 1, {1, 0}, {}},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, {}, {}},
        {"points coincide", {1, 1}, {1, 1}, {1 + 0.5e-5, 1}, {1 + 0.5e-5, 1}, 1, {1, 1}, {}},
        {"points apart", {1, 1}, {1, 1}, {1 + 2e-5, 1}, {1 + 2e-5, 1}, 0, {}, {}},
        {"A a point on B", {1, 0}, {1, 0}, {0, 0}, {2, 0}, 1, {1, 0}, {}},
        {"A a point beyond B", {3, 0}, {3, 0}, {0, 0}, {2, 0}, 0, {}, {}},
        {"A a point off B's line", {1, 1}, {1, 1}, {0, 0}, {2, 0}, 0, {}, {}},
        {"B a point on A", {0, 0}, {0, 2}, {0, 0.5}, {0, 0.5}, 1, {0, 0.5}, {}},
    };
    for (const Case& c : cases) {
        double o1[2] = {99, 99}, o2[2] = {99, 99};
        ASSERT_EQ(hvpexSegmentsIntersect2D(c.a1, c.a2, c.b1, c.b2, o1, o2), c.want) << c.name;
        if (c.want >= 1) {
            EXPECT_NEAR(o1[0], c.o1[0], 1e-12) << c.name;
            EXPECT_NEAR(o1[1], c.o1[1], 1e-12) << c.name;
        }
        if (c.want == 2) {
            EXPECT_NEAR(o2[0], c.o2[0], 1e-12) << c.name;
            EXPECT_NEAR(o2[1], c.o2[1], 1e-12) << c.name;
        } else {
            // Without a shared stretch the second output is not written, so callers may read it
            // only after a result of 2.
            EXPECT_EQ(o2[0], 99.0) << c.name;
        }
    }
}

} // namespace
