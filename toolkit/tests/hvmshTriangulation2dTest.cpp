// 2D triangulation, checked by properties of the mesh rather than by triangle lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "hvmshTriangulation2d.h"
#include "hvpexErrorCode.h"
#include "hvpexTestMath.h"

namespace {

using Inside = std::function<bool(double, double)>;

// Signed area of a closed loop, positive when it runs counter-clockwise, so the tests read the
// orientation from the sign. The modulo joins the last point to the first. The square from (3, 3)
// to (7, 7) gives 16 counter-clockwise and -16 clockwise.
double Shoelace(const std::vector<hvmshPoint2d*>& l) {
    double s = 0.0;
    for (size_t i = 0; i < l.size(); ++i) {
        const hvmshPoint2d* a = l[i];
        const hvmshPoint2d* b = l[(i + 1) % l.size()];
        s += a->GetX() * b->GetY() - b->GetX() * a->GetY();
    }
    return s / 2.0;
}

// Any two corners of a triangle are joined by one of its sides, so it is enough to find b in a
// triangle around a.
bool IsEdge(const hvmshPoint2d* a, const hvmshPoint2d* b) {
    for (const hvmshTriangle2d* t : a->GetTriangles())
        if (t->HasCorner(b)) return true;
    return false;
}

// Counter-clockwise triangles that tile the region: the areas add up, every boundary segment is an edge,
// no centroid lies outside, and the neighbour links agree.
void CheckMesh(hvmshTriangulation2d& m, double area, const Inside& inside) {
    const auto& tris = m.GetTriangles();
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_FALSE(tris.empty());
    double sum = 0.0;
    for (const hvmshTriangle2d* t : tris) {
        double a = t->SignedArea();
        // Checked per triangle because the sum alone could hide an inverted triangle whose
        // negative area cancels an overlap elsewhere.
        EXPECT_GT(a, 0.0);
        sum += a;
        double x, y;
        t->GetCentroid(x, y);
        EXPECT_TRUE(inside(x, y)) << "centroid " << x << ", " << y;
        for (int i = 0; i < 3; ++i) {
            const hvmshTriangle2d* n = t->GetNeighbour(i);
            // A side without a neighbour is skipped here; the boundary is checked separately
            // below.
            if (!n) continue;
            bool back = false;
            for (int k = 0; k < 3; ++k)
                back = back || n->GetNeighbour(k) == t;
            EXPECT_TRUE(back);
            // Neighbour i lies across the side opposite corner i, so it shares the other two
            // corners and must not contain this one.
            EXPECT_FALSE(n->HasCorner(t->GetCorner(i)));
        }
    }
    EXPECT_NEAR(sum, area, 1e-9 * area);
    auto checkLoop = [](const std::vector<hvmshPoint2d*>& l) {
        for (size_t i = 0; i < l.size(); ++i)
            EXPECT_TRUE(IsEdge(l[i], l[(i + 1) % l.size()])) << "segment " << i;
    };
    checkLoop(m.GetOuterBoundary());
    for (int h = 0; h < m.GetHoleCount(); ++h)
        checkLoop(m.GetHole(h));
}

// Keys are exact coordinates without a tolerance, so a later lookup succeeds only if the point has
// not moved at all.
std::set<std::pair<double, double>> BoundaryPoints(const hvmshTriangulation2d& m) {
    std::set<std::pair<double, double>> out;
    for (const hvmshPoint2d* p : m.GetOuterBoundary())
        out.insert({p->GetX(), p->GetY()});
    for (int h = 0; h < m.GetHoleCount(); ++h)
        for (const hvmshPoint2d* p : m.GetHole(h))
            out.insert({p->GetX(), p->GetY()});
    return out;
}

std::set<std::pair<double, double>> Corners(hvmshTriangulation2d& m) {
    std::set<std::pair<double, double>> out;
    for (const hvmshTriangle2d* t : m.GetTriangles())
        for (int i = 0; i < 3; ++i)
            out.insert({t->GetCorner(i)->GetX(), t->GetCorner(i)->GetY()});
    return out;
}

const std::vector<double> kSquare10 = {0, 0, 10, 0, 10, 10, 0, 10};
const std::vector<double> kHoleCcw = {3, 3, 7, 3, 7, 7, 3, 7};

// The comparisons are strict, so points on the outer sides count as outside while points on the
// hole's sides count as inside. The area is 100 - 16 = 84.
bool InSquareWithHole(double x, double y) {
    return x > 0 && x < 10 && y > 0 && y < 10 && !(x > 3 && x < 7 && y > 3 && y < 7);
}

TEST(Triangulation2d, SquareWithHoleTilesTheRegion) {
    hvmshTriangulation2d m;
    m.SetOuterBoundary(kSquare10.data(), 4);
    m.SetHoleCount(1);
    m.SetHole(kHoleCcw.data(), 4, 0);
    EXPECT_LT(Shoelace(m.GetHole(0)), 0.0); // given counter-clockwise, turned clockwise
    ASSERT_EQ(m.Triangulate(0.1, 0.0, 1), 0);
    EXPECT_DOUBLE_EQ(m.GetSpacing(), 1.0);
    // The spacing is 0.1 of the side length 10, so each side is cut into 10 pieces: 4 * 10 = 40
    // points.
    EXPECT_EQ(m.GetOuterBoundary().size(), 40u);
    // At least the 16 subdivision points; crossings that could not be merged away stay on the sides.
    EXPECT_GE(m.GetHole(0).size(), 16u);
    // Compared exactly: a point added to an axis-parallel side must keep that side's fixed
    // coordinate.
    for (const hvmshPoint2d* p : m.GetHole(0)) {
        double x = p->GetX(), y = p->GetY();
        EXPECT_TRUE(((x == 3 || x == 7) && y >= 3 && y <= 7) || ((y == 3 || y == 7) && x >= 3 && x <= 7));
    }
    CheckMesh(m, 84.0, InSquareWithHole);

    // Taken before Refine, which may add points but must keep each of these as a corner of some
    // triangle.
    auto boundary = BoundaryPoints(m);
    int before = m.GetTriangleCount();
    m.Refine();
    EXPECT_GT(m.GetTriangleCount(), before);
    auto corners = Corners(m);
    for (const auto& p : boundary)
        EXPECT_TRUE(corners.count(p)) << "lost boundary point " << p.first << ", " << p.second;
    // Refinement must still tile the same region, so orientation, centroids and total area are
    // tested again; neighbour links and boundary segments are checked only before it.
    for (const hvmshTriangle2d* t : m.GetTriangles()) {
        EXPECT_GT(t->SignedArea(), 0.0);
        double x, y;
        t->GetCentroid(x, y);
        EXPECT_TRUE(InSquareWithHole(x, y));
    }
    double sum = 0.0;
    for (const hvmshTriangle2d* t : m.GetTriangles())
        sum += t->SignedArea();
    EXPECT_NEAR(sum, 84.0, 1e-9 * 84.0);
}

TEST(Triangulation2d, ClockwiseCShapeTilesTheRegion) {
    // Given clockwise; the notch between y = 2 and y = 4 is open to the right.
    const std::vector<double> c = {0, 0, 0, 6, 6, 6, 6, 4, 2, 4, 2, 2, 6, 2, 6, 0};
    hvmshTriangulation2d m;
    m.SetOuterBoundary(c.data(), 8);
    // The input runs clockwise, so a positive area shows that the outer boundary was reversed.
    EXPECT_GT(Shoelace(m.GetOuterBoundary()), 0.0);
    ASSERT_EQ(m.Triangulate(0.125, 0.0, 1), 0);
    auto inC = [](double x, double y) {
        return x > 0 && x < 6 && y > 0 && y < 6 && !(x > 2 && y > 2 && y < 4);
    };
    // The 6 by 6 square less the 4 by 2 notch leaves 36 - 8 = 28.
    CheckMesh(m, 28.0, inC);
    auto boundary = BoundaryPoints(m);
    m.Refine();
    auto corners = Corners(m);
    for (const auto& p : boundary)
        EXPECT_TRUE(corners.count(p));
    double sum = 0.0;
    for (const hvmshTriangle2d* t : m.GetTriangles()) {
        EXPECT_GT(t->SignedArea(), 0.0);
        double x, y;
        t->GetCentroid(x, y);
        EXPECT_TRUE(inC(x, y));
        sum += t->SignedArea();
    }
    EXPECT_NEAR(sum, 28.0, 1e-9 * 28.0);
}

// Jagged rings (no straight points, so cleaning keeps them) with several holes.
TEST(Triangulation2d, JaggedRingsWithHoles) {
    // Even points lie at r * (1 - jag) and odd ones at r * (1 + jag), so the outer ring alternates
    // between 49 and 51. The count n must be even, or two inner points would meet where the ring
    // closes.
    auto ring = [](double cx, double cy, double r, int n, double jag) {
        std::vector<double> xy;
        for (int i = 0; i < n; ++i) {
            double a = 2 * hvpexTest::kPi * i / n, rr = r * (1.0 + (i % 2 ? jag : -jag));
            xy.push_back(cx + rr * std::cos(a));
            xy.push_back(cy + rr * std::sin(a));
        }
        return xy;
    };
    // Works on the input coordinates, so the expected area does not depend on the mesh; the
    // absolute value makes the direction of the ring irrelevant.
    auto area = [](const std::vector<double>& xy) {
        double s = 0.0;
        size_t n = xy.size() / 2;
        for (size_t i = 0; i < n; ++i)
            s += xy[2 * i] * xy[2 * ((i + 1) % n) + 1] - xy[2 * ((i + 1) % n)] * xy[2 * i + 1];
        return std::fabs(s) / 2.0;
    };
    std::vector<double> outer = ring(0, 0, 50, 300, 0.02);
    std::vector<std::vector<double>> holes = {ring(-20, 0, 8, 60, 0.05), ring(20, 5, 10, 80, 0.04),
                                              ring(0, -25, 6, 40, 0.05)};
    hvmshTriangulation2d m;
    m.SetOuterBoundary(outer.data(), static_cast<int>(outer.size() / 2));
    m.SetHoleCount(3);
    double expected = area(outer);
    for (int h = 0; h < 3; ++h) {
        m.SetHole(holes[h].data(), static_cast<int>(holes[h].size() / 2), h);
        // Plain subtraction holds because the holes lie inside the outer ring and do not overlap
        // one another.
        expected -= area(holes[h]);
    }
    ASSERT_EQ(m.Triangulate(0.5, 0.0, 1), 0);
    EXPECT_EQ(m.GetOuterBoundary().size(), 300u); // segments are short: nothing to subdivide
    // The jagged outline has no short formula, so the mesh's own loops decide: inside the outer
    // one and outside all three holes.
    auto inside = [&](double x, double y) {
        return m.IsInsidePolygon(m.GetOuterBoundary(), x, y) && !m.IsInsidePolygon(m.GetHole(0), x, y) &&
               !m.IsInsidePolygon(m.GetHole(1), x, y) && !m.IsInsidePolygon(m.GetHole(2), x, y);
    };
    CheckMesh(m, expected, inside);
}

TEST(Triangulation2d, RegionTestAgreesWithThePlainRayTest) {
    hvmshTriangulation2d m;
    m.SetOuterBoundary(kSquare10.data(), 4);
    m.SetHoleCount(1);
    m.SetHole(kHoleCcw.data(), 4, 0);
    // Prepare alone is enough here: the region test is asked before any triangulation has run.
    ASSERT_EQ(m.Prepare(0.05, 0.0), 0);
    // The fixed seed repeats the same points on each run, and the range reaches 2 beyond the
    // square on every side so that outside points are drawn too.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-2.0, 12.0);
    for (int i = 0; i < 2000; ++i) {
        double x = u(rng), y = u(rng);
        bool plain = m.IsInsidePolygon(m.GetOuterBoundary(), x, y) && !m.IsInsidePolygon(m.GetHole(0), x, y);
        ASSERT_EQ(m.IsInsideRegion(x, y) != 0, plain) << x << ", " << y;
    }
}

TEST(Triangulation2d, PrepareKeepsCornersAndSubdividesSidesOnly) {
    hvmshTriangulation2d m;
    const std::vector<double> repeated = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
    m.SetOuterBoundary(repeated.data(), 5); // the repeated first point is dropped
    EXPECT_EQ(m.GetOuterBoundary().size(), 4u);
    ASSERT_EQ(m.Prepare(0.25, 0.0), 0);
    const auto& l = m.GetOuterBoundary();
    // A spacing of 0.25 * 10 = 2.5 cuts each side into 4 pieces, which gives 16 points with the
    // corners counted once.
    EXPECT_EQ(l.size(), 16u);
    std::set<std::pair<double, double>> pts;
    for (const hvmshPoint2d* p : l) {
        double x = p->GetX(), y = p->GetY();
        EXPECT_TRUE(x == 0 || x == 10 || y == 0 || y == 10);
        EXPECT_EQ(p->IsBoundary(), 1);
        EXPECT_NEAR(p->GetSize(), 2.5, 1e-12);
        pts.insert({x, y});
    }
    for (auto c : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        EXPECT_TRUE(pts.count(c));

    hvmshTriangulation2d whole; // sides shorter than twice the spacing stay whole
    whole.SetOuterBoundary(kSquare10.data(), 4);
    // The spacing is 5, so a side of 10 is exactly twice as long and still is not split.
    ASSERT_EQ(whole.Prepare(0.5, 0.0), 0);
    EXPECT_EQ(whole.GetOuterBoundary().size(), 4u);
    hvmshTriangulation2d raised; // the minimum spacing wins over the factor
    raised.SetOuterBoundary(kSquare10.data(), 4);
    // The factor alone would give 0.1, and the minimum raises it to 5.
    ASSERT_EQ(raised.Prepare(0.01, 5.0), 0);
    EXPECT_EQ(raised.GetSpacing(), 5.0);
    EXPECT_EQ(raised.GetOuterBoundary().size(), 4u);
}

TEST(Triangulation2d, CleaningDropsClosePointsAndStraightPoints) {
    // (5, 0.01) lies almost on the line from (0, 0) to (10, 0), and (10, 0.001) almost coincides
    // with (10, 0); without these two, four points remain.
    const std::vector<double> xy = {0, 0, 5, 0.01, 10, 0, 10, 0.001, 10, 10, 0, 10};
    hvmshTriangulation2d m;
    m.SetOuterBoundary(xy.data(), 6);
    // The factor 1.0 makes the spacing as long as the sides, so nothing is subdivided and the
    // count shows the cleaning alone.
    ASSERT_EQ(m.Prepare(1.0, 0.0), 0);
    EXPECT_EQ(m.GetOuterBoundary().size(), 4u);
}

TEST(Triangulation2d, TriangularBoundaryIsItsOwnMesh) {
    const std::vector<double> cw = {0, 0, 0, 3, 4, 0};
    hvmshTriangulation2d m;
    m.SetOuterBoundary(cw.data(), 3);
    ASSERT_EQ(m.Triangulate(1.0, 0.0, 1), 0);
    ASSERT_EQ(m.GetTriangleCount(), 1);
    // The legs 3 and 4 give 6; the positive sign shows that the clockwise input was turned.
    EXPECT_DOUBLE_EQ(m.GetTriangles()[0]->SignedArea(), 6.0);
    m.Refine(); // nothing to add inside a region of three points
    EXPECT_EQ(m.GetTriangleCount(), 1);
}

TEST(Triangulation2d, RefusedInputs) {
    // Fewer than three points must give -1, an unusable spacing or coordinate hvpexNoValidGrid.
    // The last row has NaN as the x of its third point. The factor 1e-9 means a spacing of 1e-8,
    // or 4e9 points along a perimeter of 40.
    struct Case {
        std::vector<double> xy;
        double f, h0;
        int code;
    } cases[] = {
        {{0, 0, 1, 0}, 0.1, 0.0, -1},             // two points bound nothing
        {{}, 0.1, 0.0, -1},                       // nothing at all
        {kSquare10, 0.0, 0.0, hvpexNoValidGrid},  // no spacing
        {kSquare10, -1.0, 0.0, hvpexNoValidGrid}, // negative spacing
        {kSquare10, 1e-9, 0.0, hvpexNoValidGrid}, // a spacing that asks for billions of points
        {{0, 0, 10, 0, std::nan(""), 10, 0, 10}, 0.1, 0.0, hvpexNoValidGrid},
    };
    for (const Case& c : cases) {
        hvmshTriangulation2d m;
        // The vector holds x, y pairs, so the count is half its size; the empty row passes 0 with
        // a pointer that may be null.
        m.SetOuterBoundary(c.xy.data(), static_cast<int>(c.xy.size() / 2));
        EXPECT_EQ(m.Triangulate(c.f, c.h0, 1), c.code);
        EXPECT_EQ(m.GetTriangleCount(), 0);
        m.Refine(); // harmless on an empty mesh
        EXPECT_EQ(m.GetTriangleCount(), 0);
    }
}

TEST(Triangulation2d, EntitiesCompareByPosition) {
    // These points bracket the tolerance: b is off by 9e-6 on both axes and still the same, c is
    // off by 2e-5 in x alone and differs.
    hvmshPoint2d a(1.0, 2.0), b(1.000009, 2.000009), c(1.00002, 2.0);
    EXPECT_EQ(a.IsSame(&b), 1);
    EXPECT_EQ(a.IsSame(&c), 0);
    hvpexBox box;
    // Elements 0 to 2 are the minimum corner and 3 to 5 the maximum. The point (1, 2) sits on the
    // maximum in x and y, so the border counts as inside.
    box.m[0] = 0, box.m[1] = 0, box.m[2] = -1, box.m[3] = 1, box.m[4] = 2, box.m[5] = 1;
    EXPECT_EQ(a.IsInBox(box), 1);
    hvpexBox far;
    far.m[0] = 5, far.m[1] = 5, far.m[2] = -1, far.m[3] = 6, far.m[4] = 6, far.m[5] = 1;
    EXPECT_EQ(a.IsInBox(far), 0);
}

} // namespace
