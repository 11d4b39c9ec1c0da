// 2D section thickness: rays and rolling circles on plane loops and on section faces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <memory>
#include <utility>
#include <vector>

#include "hvpex2DGrid.h"
#include "hvpex2DThickness.h"
#include "hvpexConcavePointOrEdge.h"
#include "hvpexEdge.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexSectionFace.h"
#include "hvpexTestMath.h"
#include "hvpexTestSolids.h"

namespace {

using Polygon = std::vector<std::pair<double, double>>;

// Closed loop in plane coordinates, edges and boundary items made, points taken in the given order.
std::unique_ptr<hvpexLoop> PlaneLoop(const Polygon& points) {
    auto loop = std::make_unique<hvpexLoop>();
    for (const auto& p : points)
        loop->AppendPoint(hvpexVec3(p.first, p.second, 0.0));
    loop->SetClosed(1);
    loop->BuildEdges();
    loop->FindConcavePoints();
    return loop;
}

Polygon Circle(double radius, int n, bool clockwise) {
    Polygon out;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * hvpexTest::kPi * (clockwise ? -i : i) / n;
        out.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

// Rectangle [0, len] x [0, w] clockwise, the long sides split into unit edges.
Polygon Wall(int len, double w) {
    Polygon out;
    for (int x = 0; x <= len; ++x)
        out.emplace_back(x, w); // top, left to right
    for (int x = len; x >= 0; --x)
        out.emplace_back(x, 0.0); // bottom, right to left
    return out;
}

struct Measured {
    std::vector<std::unique_ptr<hvpexLoop>> loops;
    int rc = -1;
};

Measured Measure(const std::vector<Polygon>& polygons, int circleMethod) {
    Measured m;
    hvpexLoopList list;
    for (const auto& p : polygons) {
        m.loops.push_back(PlaneLoop(p));
        list.Add(m.loops.back().get());
    }
    hvpexRectangle rect;
    list.GetBoundingRectangle(rect);
    m.rc = hvpexMeasure2DEdges(list, rect, nullptr, 0, circleMethod);
    return m;
}

} // namespace

TEST(TwoDGrid, CellsCoverTheRectangleAndBordersGoToTheLowerCell) {
    hvpex2DGrid grid(hvpexRectangle(hvpexVec3(0, 0, 0), hvpexVec3(10, 5, 0)));
    EXPECT_DOUBLE_EQ(grid.GetCellSize(), 0.5);
    EXPECT_EQ(grid.GetColumnCount(), 20);
    EXPECT_EQ(grid.GetRowCount(), 10);
    EXPECT_NE(grid.GetCell(19, 9), nullptr);
    EXPECT_EQ(grid.GetCell(20, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 10), nullptr);

    struct Case {
        hvpexVec3 p;
        int i, j;
    } cases[] = {
        {{1.0, 2.5, 0}, 1, 4},   // interior borders: the lower cell
        {{0.0, 0.0, 0}, 0, 0},   // the origin stays in cell 0
        {{1.2, 2.7, 0}, 2, 5},   // inside a cell
        {{10.0, 5.0, 0}, 19, 9}, // the far corner
        {{-3.0, 99.0, 0}, 0, 9}, // outside: clamped
        {{1e12, -1e12, 0}, 19, 0},
    };
    for (const Case& c : cases) {
        int i = -1, j = -1;
        grid.CellIndex(c.p, &i, &j);
        EXPECT_EQ(i, c.i) << c.p.x << "," << c.p.y;
        EXPECT_EQ(j, c.j) << c.p.x << "," << c.p.y;
    }

    // The longer side is raised to whole cells.
    hvpex2DGrid odd(hvpexRectangle(hvpexVec3(1, 1, 0), hvpexVec3(11.25, 3, 0)));
    EXPECT_DOUBLE_EQ(odd.GetCellSize(), 0.2);
    EXPECT_EQ(odd.GetColumnCount(), 52);
    EXPECT_NEAR(odd.GetRectangle().GetMax().x, 1 + 52 * 0.2, 1e-12);
}

TEST(TwoDThickness, AnnulusGivesTheWallOnEveryEdgeByBothMethods) {
    const double R = 10.0, r = 6.0;
    const int n = 72;
    const double tol =
        R * (1.0 - std::cos(hvpexTest::kPi / n)) + 1e-6; // the polygons' distance from the circles
    for (int circle = 0; circle <= 1; ++circle) {
        Measured m = Measure({Circle(R, n, true), Circle(r, n, false)}, circle);
        ASSERT_EQ(m.rc, 0);
        for (const auto& loop : m.loops)
            for (int k = 0; k < loop->GetEdgeCount(); ++k)
                EXPECT_NEAR(loop->GetEdge(k)->GetThickness(), R - r, tol)
                    << "circle " << circle << " edge " << k;
    }
}

// The polygon's sides cut into short pieces, as the section's resampling cuts them: midpoints then lie
// close to the polygon's corners.
Polygon FinelyCut(const Polygon& corners, int pieces) {
    Polygon out;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        for (int k = 0; k < pieces; ++k)
            out.emplace_back(a.first + (b.first - a.first) * k / pieces,
                             a.second + (b.second - a.second) * k / pieces);
    }
    return out;
}

TEST(TwoDThickness, FacetCornersOfAFinelyCutAnnulusDoNotPinchTheCircle) {
    // The inscribed circle of the annulus touches both walls: its diameter is the wall R - r.
    const double R = 10.0, r = 8.0;
    const int n = 96;
    const double tol = R * (1.0 - std::cos(hvpexTest::kPi / n)) + 1e-6;
    for (int pieces : {1, 19, 60}) {
        SCOPED_TRACE(pieces);
        Measured m =
            Measure({FinelyCut(Circle(R, n, true), pieces), FinelyCut(Circle(r, n, false), pieces)}, 1);
        ASSERT_EQ(m.rc, 0);
        for (const auto& loop : m.loops)
            for (int k = 0; k < loop->GetEdgeCount(); ++k)
                EXPECT_NEAR(loop->GetEdge(k)->GetThickness(), R - r, tol) << "edge " << k;
    }
}

TEST(TwoDThickness, StraightWallGivesItsWidth) {
    const double w = 2.0;
    for (int circle = 0; circle <= 1; ++circle) {
        Measured m = Measure({Wall(10, w)}, circle);
        ASSERT_EQ(m.rc, 0);
        const hvpexLoop& loop = *m.loops[0];
        int longEdges = 0;
        for (int k = 0; k < loop.GetEdgeCount(); ++k) {
            const hvpexEdge& e = *loop.GetEdge(k);
            if (e.GetStart().y != e.GetEnd().y) continue; // the short sides look along the wall
            hvpexVec3 mid, touch;
            e.GetMidPoint(mid);
            // Circles near the ends touch the end walls first.
            if (circle && (mid.x < w || mid.x > 10 - w)) continue;
            ++longEdges;
            EXPECT_NEAR(e.GetThickness(), w, 1e-9) << "circle " << circle << " edge " << k;
            // The measuring point lies on the opposite wall.
            e.GetMeasurePoint(touch);
            EXPECT_NEAR(touch.x, mid.x, 1e-9);
            EXPECT_NEAR(touch.y, w - mid.y, 1e-9);
        }
        EXPECT_EQ(longEdges, circle ? 12 : 20);
    }
}

TEST(TwoDThickness, CircleThroughAConcaveCornerMatchesItsClosedForm) {
    // A V-shaped roof whose tip (2, 1) points down at the floor; the floor is split so that one edge has
    // its midpoint at (2.2, 0). Clockwise, material on the right.
    Measured m = Measure({{{0, 0}, {0, 3}, {2, 1}, {4, 3}, {4, 0}, {2.7, 0}, {1.7, 0}}}, 1);
    ASSERT_EQ(m.rc, 0);
    const hvpexLoop& loop = *m.loops[0];
    const hvpexEdge* floor = nullptr;
    for (int k = 0; k < loop.GetEdgeCount(); ++k)
        if (loop.GetEdge(k)->GetStart().x == 2.7 && loop.GetEdge(k)->GetEnd().x == 1.7)
            floor = loop.GetEdge(k);
    ASSERT_NE(floor, nullptr);
    // Circle tangent to y = 0 at (mx, 0) through (px, py): radius ((px - mx)^2 + py^2) / (2 py).
    const double mx = 2.2, px = 2.0, py = 1.0;
    EXPECT_NEAR(floor->GetThickness(), ((px - mx) * (px - mx) + py * py) / py, 1e-9);
    hvpexVec3 touch;
    floor->GetMeasurePoint(touch);
    EXPECT_NEAR(touch.x, px, 1e-12);
    EXPECT_NEAR(touch.y, py, 1e-12);
}

TEST(TwoDThickness, OpenRegionGivesMinusOne) {
    // A square turned so that its material lies outside: nothing is seen by either method.
    for (int circle = 0; circle <= 1; ++circle) {
        Measured m = Measure({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, circle);
        ASSERT_EQ(m.rc, 0);
        for (int k = 0; k < m.loops[0]->GetEdgeCount(); ++k)
            EXPECT_EQ(m.loops[0]->GetEdge(k)->GetThickness(), -1.0) << "circle " << circle;
    }
}

TEST(TwoDThickness, VertexBehindTheEdgeGivesNoFalseThinValue) {
    // U shape with a 0.5 wide slot; the right arm's inner edge looks east into 4.4 of material, while the
    // left arm's vertex (5.1, 6) lies exactly on its ray's line behind it, in the same grid cell.
    Measured m = Measure({{{0, 0},
                           {0, 10},
                           {5.1, 10},
                           {5.1, 6},
                           {5.1, 2},
                           {5.6, 2},
                           {5.6, 5},
                           {5.6, 7},
                           {5.6, 10},
                           {10, 10},
                           {10, 0}}},
                         0);
    ASSERT_EQ(m.rc, 0);
    const hvpexEdge* e = m.loops[0]->GetEdge(6); // (5.6, 5) -> (5.6, 7)
    ASSERT_EQ(e->GetStart().y, 5.0);
    EXPECT_NEAR(e->GetThickness(), 10.0 - 5.6, 1e-9);
    hvpexVec3 hit;
    e->GetMeasurePoint(hit);
    EXPECT_NEAR(hit.x, 10.0, 1e-9);
    EXPECT_NEAR(hit.y, 6.0, 1e-9);
}

namespace {

std::vector<std::pair<unsigned, int>> g_reports;
int g_cancelAbove = -1;

int Record(unsigned stage, int value) {
    g_reports.emplace_back(stage, value);
    return g_cancelAbove >= 0 && stage == 3 && value > g_cancelAbove ? 0 : 1;
}

// A section face in the plane y = y0 (normal +y) whose outer loop is the polygon laid into x and z.
hvpexSectionFace* AddFace(hvpexLibBody& body, const std::vector<Polygon>& loops, double y0) {
    auto* face = new hvpexSectionFace(body.GetSectionFaceCount(), &body, hvpexVec3(0, 1, 0), 0);
    for (size_t l = 0; l < loops.size(); ++l) {
        auto* loop = new hvpexLoop();
        for (const auto& p : loops[l])
            loop->AppendPoint(hvpexVec3(p.first, y0, p.second));
        loop->SetClosed(1);
        if (l == 0)
            face->SetOuterLoop(loop);
        else
            face->AddInnerLoop(loop);
    }
    body.AdoptSectionFace(face);
    return face;
}

std::vector<double> Thicknesses(hvpexSectionFace* face) {
    std::vector<double> out;
    std::vector<hvpexLoop*> loops{face->GetOuterLoop()};
    for (int k = 0; k < face->GetInnerLoopCount(); ++k)
        loops.push_back(face->GetInnerLoop(k));
    for (hvpexLoop* loop : loops)
        for (int k = 0; k < loop->GetEdgeCount(); ++k)
            out.push_back(loop->GetEdge(k)->GetThickness());
    return out;
}

} // namespace

TEST(TwoDThickness, SectionFacesMeasureInTheirPlaneWithTheHitAsMeasuringPoint) {
    hvpexLibBody body(0, nullptr);
    // The loops are given counter-clockwise: preparing them orients them.
    hvpexSectionFace* wall = AddFace(body, {{{0, 0}, {10, 0}, {10, 2}, {0, 2}}}, 3.0);
    hvpexSectionFace* ring = AddFace(body, {Circle(10, 72, false), Circle(6, 72, true)}, -1.0);
    ASSERT_EQ(body.MeasureSections2D(0.1, 0, nullptr), 0);

    hvpexLoop* outer = wall->GetOuterLoop();
    ASSERT_GT(outer->GetEdgeCount(), 4); // resampled at spacing 1
    for (int k = 0; k < outer->GetEdgeCount(); ++k) {
        const hvpexEdge& e = *outer->GetEdge(k);
        if (std::fabs(e.GetStart().z - e.GetEnd().z) > 1e-9) continue;
        EXPECT_NEAR(e.GetThickness(), 2.0, 1e-9);
        hvpexVec3 mid, hit;
        e.GetMidPoint(mid);
        e.GetMeasurePoint(hit);
        EXPECT_NEAR(hit.x, mid.x, 1e-9);
        EXPECT_NEAR(hit.y, 3.0, 1e-9);
        EXPECT_NEAR(hit.z, 2.0 - mid.z, 1e-9);
    }
    for (double t : Thicknesses(ring))
        EXPECT_NEAR(t, 4.0, 0.01);
    EXPECT_DOUBLE_EQ(ring->GetLastSize(), 0.1);
}

TEST(TwoDThickness, ProgressRunsPerFaceAndCancelKeepsEarlierValues) {
    hvpexLibBody body(0, nullptr);
    hvpexSectionFace* first = AddFace(body, {{{0, 0}, {10, 0}, {10, 2}, {0, 2}}}, 0.0);
    hvpexSectionFace* second = AddFace(body, {{{0, 0}, {6, 0}, {6, 3}, {0, 3}}}, 5.0);

    g_reports.clear();
    g_cancelAbove = -1;
    ASSERT_EQ(body.MeasureSections2D(0.1, 0, Record), 0);
    ASSERT_FALSE(g_reports.empty());
    EXPECT_EQ(g_reports.front(), std::make_pair(2u, 200));
    int face = 0, last = 0;
    for (size_t k = 1; k < g_reports.size(); ++k) {
        EXPECT_EQ(g_reports[k].first, 3u);
        int v = g_reports[k].second;
        if (v <= 100 * (face + 1) && face == 0) {
            EXPECT_GT(v, 0);
        } else {
            face = 1;
            EXPECT_GT(v, 100);
            EXPECT_LE(v, 200);
        }
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_EQ(last, 200);
    std::vector<double> before = Thicknesses(second);

    // The first face's values by the second method, measured alone and uncancelled.
    g_cancelAbove = -1;
    ASSERT_EQ(first->Compute2DThickness(nullptr, 0, 1, 0.1), 0);
    const std::vector<double> firstByCircles = Thicknesses(first);
    ASSERT_NE(firstByCircles, std::vector<double>(firstByCircles.size(), -1.0));
    ASSERT_EQ(first->Compute2DThickness(nullptr, 0, 0, 0.1), 0);

    // Cancelled within the second face: 1, the first face keeps its new values, the second its old ones.
    g_reports.clear();
    g_cancelAbove = 150;
    EXPECT_EQ(second->Compute2DThickness(Record, 1, 1, 0.1), 1);
    EXPECT_EQ(Thicknesses(second), before);
    g_cancelAbove = 150;
    EXPECT_EQ(body.MeasureSections2D(0.1, 1, Record), 1);
    EXPECT_EQ(Thicknesses(first), firstByCircles);
    g_cancelAbove = -1;
}

TEST(TwoDThickness, TubeCutAcrossItsAxisGivesTheWallByBothMethods) {
    const double R = 10.0, r = 6.0;
    const int n = 72;
    auto body = hvpexTest::BuildBody(hvpexTest::Tube(R, r, 10.0, n));
    ASSERT_EQ(body->BuildSectionGrid(), 0);
    hvpexVec3 point(0, 0, 3.7);
    ASSERT_EQ(body->CutByPlane(point, hvpexVec3(0, 0, 1)), 0);
    ASSERT_EQ(body->GetSectionFaceCount(), 1);
    hvpexSectionFace* face = body->GetSectionFace(0);
    ASSERT_EQ(face->GetInnerLoopCount(), 1);
    const double tol = R * (1.0 - std::cos(hvpexTest::kPi / n)) + 1e-6;
    for (int circle = 0; circle <= 1; ++circle) {
        ASSERT_EQ(body->MeasureSections2D(0.1, circle, nullptr), 0);
        std::vector<double> t = Thicknesses(face);
        EXPECT_GE(t.size(), 2u * n);
        for (size_t k = 0; k < t.size(); ++k)
            EXPECT_NEAR(t[k], R - r, tol) << "circle " << circle << " edge " << k;
    }
}

namespace {

double Cz(const hvpexVec3& a, const hvpexVec3& b) {
    return a.x * b.y - a.y * b.x;
}

// Every cell of the ray's quadrant, as a plain scan: the reference for the walk along the line.
double ScanQuadrant(const hvpex2DGrid& grid, const hvpexEdge& edge) {
    hvpexVec3 q, r;
    edge.GetMidPoint(q);
    edge.GetInPlaneNormal(hvpexVec3(0, 0, 1), r);
    r = r * (1.0 / std::sqrt(r.x * r.x + r.y * r.y));
    int i0, j0;
    grid.CellIndex(q, &i0, &j0);
    int c0 = r.x < 0 ? 0 : i0, c1 = r.x > 0 ? grid.GetColumnCount() - 1 : i0;
    int r0 = r.y < 0 ? 0 : j0, r1 = r.y > 0 ? grid.GetRowCount() - 1 : j0;
    double best = 1e9;
    for (int i = c0; i <= c1; ++i)
        for (int j = r0; j <= r1; ++j) {
            hvpex2DCell* cell = grid.GetCell(i, j);
            bool crossed = false;
            for (int k = 0; k < 4 && !crossed; ++k) {
                double a = Cz(r, cell->rect.GetCorner(k) - q), b = Cz(r, cell->rect.GetCorner(k + 1) - q);
                crossed = (a > 0 && b < 0) || (a < 0 && b > 0) || (a == 0 && b == 0);
            }
            if (!crossed) continue;
            for (int k = 0; k < cell->items.GetCount(); ++k) {
                auto* item = static_cast<hvpexConcavePointOrEdge*>(cell->items.GetAt(k));
                if (!item->IsEdge()) continue;
                const hvpexVec3 &a = item->GetEdge()->GetStart(), &b = item->GetEdge()->GetEnd();
                double s1 = Cz(r, a - q), s2 = Cz(r, b - q), d = -1;
                if ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) {
                    double t = Cz(q - a, r) / Cz(b - a, r);
                    hvpexVec3 w = a + (b - a) * t - q;
                    if (t > 0 && t < 1 && hvpexDot(w, r) > 0) d = w.Length();
                } else if (std::fabs(s1) < 1e-5 && hvpexDot(a - q, r) > 0) {
                    d = (a - q).Length();
                } else if (std::fabs(s2) < 1e-5 && hvpexDot(b - q, r) > 0) {
                    d = (b - q).Length();
                }
                if (d >= 1e-5 && d < best) best = d;
            }
        }
    return best;
}

} // namespace

TEST(TwoDThickness, RayWalkFindsWhatAFullQuadrantScanFinds) {
    // A jagged star with a square hole: rays in every direction, axis-parallel ones included.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(6.0, 10.0);
    Polygon star;
    for (int i = 0; i < 300; ++i) {
        double a = -2.0 * hvpexTest::kPi * i / 300;
        double rad = radius(rng);
        star.emplace_back(rad * std::cos(a), rad * std::sin(a));
    }
    Polygon hole{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    std::vector<std::unique_ptr<hvpexLoop>> loops;
    hvpexLoopList list;
    for (const Polygon* p : {&star, &hole}) {
        loops.push_back(PlaneLoop(*p));
        list.Add(loops.back().get());
    }
    hvpexRectangle rect;
    list.GetBoundingRectangle(rect);
    hvpex2DGrid grid(rect);
    for (const auto& loop : loops)
        grid.InsertLoop(*loop);
    int hits = 0;
    for (const auto& loop : loops)
        for (int k = 0; k < loop->GetEdgeCount(); ++k) {
            double walked = hvpexRayDistance(grid, *loop->GetEdge(k));
            EXPECT_EQ(walked, ScanQuadrant(grid, *loop->GetEdge(k))) << "edge " << k;
            hits += walked < 1e9;
        }
    EXPECT_GT(hits, 250);
}
