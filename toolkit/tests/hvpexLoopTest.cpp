// Planar loops: point list, resampling, simplifying, edges and items, and the nesting of a loop list.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "hvpexConcavePointOrEdge.h"
#include "hvpexEdge.h"
#include "hvpexGeometry.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexPlaneFrame.h"
#include "hvpexPolygonIndex.h"

namespace {

std::unique_ptr<hvpexLoop> MakeLoop(const std::vector<hvpexVec3>& pts, int closed = 1) {
    auto loop = std::make_unique<hvpexLoop>();
    for (const hvpexVec3& p : pts)
        loop->AppendPoint(p);
    loop->SetClosed(closed);
    return loop;
}

// Axis-parallel square of side s at (x, y), counter-clockwise.
std::unique_ptr<hvpexLoop> Square(double x, double y, double s, double z = 0.0) {
    return MakeLoop({{x, y, z}, {x + s, y, z}, {x + s, y + s, z}, {x, y + s, z}});
}

TEST(Loop, AddPointRefusesNearDuplicates) {
    hvpexLoop loop;
    EXPECT_EQ(loop.AddPoint({1, 2, 3}), 1);
    EXPECT_EQ(loop.AddPoint({4, 5, 6}), 1);
    double before[6], after[6];
    loop.GetBoundingBox(before);
    EXPECT_EQ(loop.AddPoint({1.000009, 1.999991, 3.000009}), 0);
    EXPECT_EQ(loop.AddPoint({4, 5, 6.00002}), 1);
    loop.GetBoundingBox(after);
    EXPECT_EQ(loop.GetPointCount(), 3);
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(after[5], 6.00002);
    EXPECT_TRUE(loop.IsLoopPoint({1, 2, 3.000005}));
    EXPECT_FALSE(loop.IsLoopPoint({1, 2, 3.00002}));
}

TEST(Loop, EmptyLoopBoxAndPointOrderOperations) {
    hvpexLoop loop;
    double b[6];
    loop.GetBoundingBox(b);
    EXPECT_EQ(b[0], 1e9);
    EXPECT_EQ(b[3], -1e9);
    EXPECT_EQ(loop.GetFirstPoint(), nullptr);

    auto a = MakeLoop({{0, 0, 0}, {1, 0, 0}});
    auto o = MakeLoop({{5, 0, 0}, {6, 0, 0}});
    a->PrependPointsOf(*o); // 6, 5, 0, 1
    a->AppendPointsOf(*o);  // 6, 5, 0, 1, 5, 6
    const double xs[] = {6, 5, 0, 1, 5, 6};
    ASSERT_EQ(a->GetPointCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a->GetPoint(i)->x, xs[i]);
    a->Reverse();
    EXPECT_EQ(a->GetFirstPoint()->x, 6);
    EXPECT_EQ(a->GetPoint(2)->x, 1);
    EXPECT_TRUE(a->SharesPoint(*o));
    EXPECT_FALSE(Square(10, 10, 1)->SharesPoint(*o));
}

TEST(Loop, BuildEdgesClosesEveryLoop) {
    for (int closed : {1, 0}) {
        auto loop = Square(0, 0, 2);
        loop->SetClosed(closed);
        loop->BuildEdges();
        ASSERT_EQ(loop->GetEdgeCount(), 4);
        hvpexEdge* last = loop->GetEdge(3);
        EXPECT_EQ(last->GetIndex(), 3);
        EXPECT_EQ(last->GetStart().y, 2.0);
        EXPECT_EQ(last->GetEnd().x, 0.0);
        EXPECT_EQ(last->GetEnd().y, 0.0);
        EXPECT_EQ(last->GetA(), 1.0); // x = 0, computed because the loop lies in z = 0
    }
    auto lifted = Square(0, 0, 2, 1.0);
    lifted->BuildEdges();
    EXPECT_EQ(lifted->GetEdge(0)->GetA(), 0.0);
    EXPECT_EQ(lifted->GetEdge(0)->GetB(), 0.0);
}

TEST(Loop, ConcaveCornersFollowTheEdgeItems) {
    // An L, clockwise (material on the right): the one inner corner (1, 1) is concave.
    auto l = MakeLoop({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}});
    l->BuildEdges();
    l->FindConcavePoints();
    ASSERT_EQ(l->GetItemCount(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l->GetItem(i)->IsEdge(), 1);
        EXPECT_EQ(l->GetItem(i)->GetEdge(), l->GetEdge(i));
    }
    EXPECT_EQ(l->GetItem(6)->IsEdge(), 0);
    EXPECT_EQ(l->GetItem(6)->GetPoint()->x, 1.0);
    EXPECT_EQ(l->GetItem(6)->GetPoint()->y, 1.0);
}

TEST(Loop, ResampleSquareOfThreePointFiveSpacings) {
    const double x = 2.0, s = 3.5 * x;
    auto loop = Square(0, 0, s);
    loop->Resample(x);
    // Per side: the corner, then points 2x and x before the next corner (first piece 1.5x).
    ASSERT_EQ(loop->GetPointCount(), 12);
    const hvpexVec3 corners[] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}};
    for (int side = 0; side < 4; ++side) {
        hvpexVec3 a = corners[side], b = corners[(side + 1) % 4], u = (b - a) / s;
        hvpexVec3 p0 = loop->GetPointVec(3 * side), p1 = loop->GetPointVec(3 * side + 1),
                  p2 = loop->GetPointVec(3 * side + 2);
        EXPECT_NEAR((p0 - a).Length(), 0.0, 1e-12);
        EXPECT_NEAR((p1 - (b - u * (2 * x))).Length(), 0.0, 1e-12);
        EXPECT_NEAR((p2 - (b - u * x)).Length(), 0.0, 1e-12);
        EXPECT_NEAR((p1 - p0).Length(), 1.5 * x, 1e-12);
    }

    auto open = MakeLoop({{0, 0, 0}, {s, 0, 0}, {s, s, 0}}, 0);
    open->Resample(x);
    ASSERT_EQ(open->GetPointCount(), 7); // two sides, no closing segment
    EXPECT_EQ(open->GetLastPoint()->x, s);
    EXPECT_EQ(open->GetLastPoint()->y, s);

    auto untouched = Square(0, 0, s);
    untouched->Resample(0.0); // no spacing, no points
    untouched->Resample(-1.0);
    EXPECT_EQ(untouched->GetPointCount(), 4);
}

TEST(Loop, SubdivideOneSegment) {
    auto loop = MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}}, 0);
    loop->SubdivideSegment(1, 3.0); // L / x = 3.33: points at 7 and 4, first piece 4
    ASSERT_EQ(loop->GetPointCount(), 5);
    EXPECT_DOUBLE_EQ(loop->GetPoint(1)->x, 4.0);
    EXPECT_DOUBLE_EQ(loop->GetPoint(2)->x, 7.0);
    EXPECT_EQ(loop->GetPoint(3)->x, 10.0);
    loop->SubdivideSegment(4, 3.0); // the unit segment is not longer than x
    EXPECT_EQ(loop->GetPointCount(), 5);
}

TEST(Loop, SimplifyDropsCollinearPoints) {
    // A rectangle with extra points on two sides, one of them barely off the side.
    auto loop = MakeLoop(
        {{0, 0, 0}, {1, 0, 0}, {2, 0.001, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {0, 2, 0}});
    loop->Simplify(0.01);
    ASSERT_EQ(loop->GetPointCount(), 4);
    const double want[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loop->GetPoint(i)->x, want[i][0]);
        EXPECT_EQ(loop->GetPoint(i)->y, want[i][1]);
    }
    // The corners of a plain square all stay.
    auto square = Square(0, 0, 1);
    square->Simplify(0.01);
    EXPECT_EQ(square->GetPointCount(), 4);
}

TEST(Loop, SimplifyLeavesLoopsUnderFourPointsAlone) {
    auto tri = MakeLoop({{0, 0, 0}, {1, 0, 0}, {1, 0.000001, 0}});
    tri->Simplify(0.01);
    EXPECT_EQ(tri->GetPointCount(), 3);
}

TEST(Loop, RemoveClosePointsComparesNeighboursOnly) {
    auto loop = MakeLoop({{0, 0, 0}, {0.00001, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0.00002, 0}});
    loop->RemoveClosePoints(5e-5);
    EXPECT_EQ(loop->GetPointCount(), 4); // the last-first pair is not compared
    EXPECT_EQ(loop->GetPoint(1)->x, 1.0);
}

TEST(Loop, OrientationAgainstTheNormal) {
    const hvpexVec3 up(0, 0, 1);
    auto ccw = Square(0, 0, 1);
    ccw->OrientAsOuter(up); // outer loops end clockwise seen from the normal side
    EXPECT_EQ(ccw->GetPoint(0)->y, 1.0);
    EXPECT_EQ(ccw->GetPoint(1)->x, 1.0);
    EXPECT_EQ(ccw->GetPoint(1)->y, 1.0);
    ccw->OrientAsInner(up);
    EXPECT_EQ(ccw->GetPoint(1)->y, 0.0);
    ccw->OrientAsInner(up);
    EXPECT_EQ(ccw->GetPoint(1)->y, 0.0);

    hvpexVec3 n;
    Square(0, 0, 1)->ComputeNormal(n);
    EXPECT_NEAR(n.z, 1.0, 1e-12); // unit(e x f) at the first real corner, whose centroid lies inside
}

TEST(Loop, ScaleMovesPointsEdgesAndBox) {
    auto loop = Square(1, 1, 1);
    loop->BuildEdges();
    loop->GetEdge(0)->SetThickness(0.5);
    loop->Scale(3.0);
    loop->ScaleEdgeResults(3.0);
    double b[6];
    loop->GetBoundingBox(b);
    EXPECT_EQ(b[0], 3.0);
    EXPECT_EQ(b[3], 6.0);
    EXPECT_EQ(loop->GetEdge(0)->GetEnd().x, 6.0);
    EXPECT_EQ(loop->GetEdge(0)->GetThickness(), 1.5);
}

TEST(Loop, ContainsUsesBoxAreaThenEveryPoint) {
    auto big = Square(0, 0, 10), small = Square(2, 2, 1), across = Square(9, 9, 2);
    EXPECT_TRUE(big->Contains(*small));
    EXPECT_FALSE(small->Contains(*big));
    EXPECT_FALSE(big->Contains(*across));
    EXPECT_TRUE(big->Contains(*Square(0, 0, 10))); // boundary points count as inside
}

// The banded index answers exactly as the plain crossing-number test, boundary and vertex cases included.
TEST(PolygonIndex, AgreesWithPlainContainment) {
    std::vector<std::vector<double>> polygons = {
        {0, 0, 4, 0, 4, 4, 0, 4},
        {0, 0, 3, 0, 3, 1, 1, 1, 1, 2, 3, 2, 3, 3, 0, 3}, // C shape
        {0, 0, 2, 0, 2, 2, 1, 2, 1, 1, 1, 0.5, 0, 1},     // on-line runs at y = 1
        {0, 0, 1, 0, 2, 0, 2, 1, 2, 2, 1, 2, 0, 2, 0, 1}, // collinear runs
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.5, 4.5);
    for (const auto& xy : polygons) {
        int n = static_cast<int>(xy.size() / 2);
        hvpexPolygonIndex index;
        index.Build(xy.data(), n);
        std::vector<std::array<double, 2>> queries;
        for (int i = 0; i < 400; ++i)
            queries.push_back({u(rng), u(rng)});
        for (int i = 0; i < n;
             ++i) { // vertices, edge midpoints, and grid points on the lines of the vertices
            int j = (i + 1) % n;
            queries.push_back({xy[2 * i], xy[2 * i + 1]});
            queries.push_back({0.5 * (xy[2 * i] + xy[2 * j]), 0.5 * (xy[2 * i + 1] + xy[2 * j + 1])});
            for (double x = -0.5; x <= 4.5; x += 0.25)
                queries.push_back({x, xy[2 * i + 1]});
        }
        for (const auto& q : queries)
            ASSERT_EQ(index.Contains(q[0], q[1]), hvpexPointInPolygon2D(xy.data(), n, q.data()))
                << "at " << q[0] << ", " << q[1];
    }
}

TEST(LoopList, BoundingRectangleOfNothing) {
    hvpexLoopList list;
    hvpexRectangle r;
    list.GetBoundingRectangle(r);
    EXPECT_EQ(r.GetMin().x, 1e9);
    EXPECT_EQ(r.GetMin().y, 1e9);
    EXPECT_EQ(r.GetMax().x, -1e9);
    EXPECT_EQ(r.GetMax().y, -1e9);
}

TEST(LoopList, SortByBoxAreaAscending) {
    auto a = Square(0, 0, 3), b = Square(0, 0, 1), c = Square(5, 5, 2);
    hvpexLoopList list;
    list.Add(a.get());
    list.Add(b.get());
    list.Add(c.get());
    list.SortByBoxArea();
    EXPECT_EQ(list.GetAt(0), b.get());
    EXPECT_EQ(list.GetAt(1), c.get());
    EXPECT_EQ(list.GetAt(2), a.get());
    EXPECT_EQ(list.GetAt(2)->GetSortKey(), 9.0);
}

// Outer wall, hole, island in the hole, hole in the island, and a second hole beside them; in a tilted
// plane, listed out of nesting order.
TEST(LoopList, NestingGivesEachLoopItsSmallestParent) {
    const hvpexVec3 normal = hvpexVec3(0.3, -0.2, 0.9).Normalize();
    hvpexPlaneFrame frame;
    const hvpexVec3 origin(1, 2, 3);
    frame.Set(normal, origin);
    auto lift = [&](double x, double y, double s) {
        std::vector<hvpexVec3> pts;
        for (auto [px, py] : {std::pair{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}) {
            hvpexVec3 w;
            frame.ToWorld({px, py, 0}, w);
            pts.push_back(w);
        }
        return MakeLoop(pts);
    };
    auto outer = lift(0, 0, 100), hole = lift(10, 10, 50), island = lift(20, 20, 30),
         inner = lift(30, 30, 10), beside = lift(70, 70, 10);
    hvpexLoopList list;
    for (hvpexLoop* l : {inner.get(), outer.get(), beside.get(), island.get(), hole.get()})
        list.Add(l);
    list.BuildNesting(normal, origin);

    EXPECT_EQ(inner->GetParent(), island.get());
    EXPECT_EQ(island->GetParent(), hole.get());
    EXPECT_EQ(hole->GetParent(), outer.get());
    EXPECT_EQ(beside->GetParent(), outer.get());
    EXPECT_EQ(outer->GetParent(), nullptr);
    EXPECT_EQ(inner->GetId(), 0);
    EXPECT_EQ(outer->GetId(), 1);
    ASSERT_EQ(outer->GetChildren()->GetCount(), 2);
    EXPECT_EQ(outer->GetChildren()->GetAt(0), beside.get()); // the smaller box first
    EXPECT_EQ(outer->GetChildren()->GetAt(1), hole.get());
    EXPECT_EQ(island->GetChildren()->GetCount(), 1);
    EXPECT_EQ(inner->GetChildren()->GetCount(), 0);

    hvpexLoopList outers;
    list.CollectOuterLoops(outers);
    ASSERT_EQ(outers.GetCount(), 1);
    EXPECT_EQ(outers.GetAt(0), outer.get());
    EXPECT_EQ(list.FindById(3), island.get());
    EXPECT_EQ(list.FindById(9), nullptr);
    // The section's own loops keep their positions in space.
    EXPECT_EQ(outer->GetPointCount(), 4);
    EXPECT_NE(outer->GetPoint(1)->z, 0.0);
}

} // namespace
