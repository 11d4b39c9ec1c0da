/*
 * Measures wall thickness within a section plane, edge by edge. The boundary items of the loops go
 * into a grid, then a ray runs from each edge's midpoint into the material and its nearest hit
 * gives the wall distance. With the circle method that distance only bounds a search: the smallest
 * circle tangent at the midpoint and touching another item in a square of that size is taken, and
 * its diameter is the thickness. Results are stored in the edges themselves, and 1e9 passes
 * between the steps to mean that nothing was found.
 */
#include "hvpex2DThickness.h"

#include <algorithm>
#include <cmath>

#include "hvpex2DGrid.h"
#include "hvpexConcavePointOrEdge.h"
#include "hvpexEdge.h"
#include "hvpexLoop.h"
#include "hvpexLoopList.h"
#include "hvpexTolerances.h"

namespace {

// Compared with == further down, so it has to stay equal to the default radius of hvpexCircle;
// otherwise an edge without a circle would get a huge thickness in place of -1.
const double kNoHit = 1e9;
const hvpexVec3 kPlaneNormal(0.0, 0.0, 1.0);

// z of r x v.
double CrossZ(const hvpexVec3& r, const hvpexVec3& v) {
    return r.x * v.y - r.y * v.x;
}

// A direction of zero length stays zero: RayToEdge then sees nothing in front of the midpoint and
// the edge ends up without a hit.
void InwardDirection(const hvpexEdge& edge, hvpexVec3& r) {
    edge.GetInPlaneNormal(kPlaneNormal, r);
    r.z = 0.0;
    double len = std::sqrt(r.x * r.x + r.y * r.y);
    if (len > 0.0) r = r * (1.0 / len);
}

// The line through q along r crosses the cell when a side's corners lie strictly on both sides of it, or
// the side lies on it.
bool LineCrossesCell(const hvpexRectangle& rect, const hvpexVec3& q, const hvpexVec3& r) {
    for (int k = 0; k < 4; ++k) {
        double sa = CrossZ(r, rect.GetCorner(k) - q), sb = CrossZ(r, rect.GetCorner(k + 1) - q);
        if ((sa > 0.0 && sb < 0.0) || (sa < 0.0 && sb > 0.0) || (sa == 0.0 && sb == 0.0)) return true;
    }
    return false;
}

// Distance along the ray to one boundary edge, or a negative value when it gives none.
double RayToEdge(const hvpexVec3& q, const hvpexVec3& r, const hvpexEdge& item) {
    const hvpexVec3 &a = item.GetStart(), &b = item.GetEnd();
    double s1 = CrossZ(r, a - q), s2 = CrossZ(r, b - q);
    if ((s1 > 0.0 && s2 < 0.0) || (s1 < 0.0 && s2 > 0.0)) {
        double den = CrossZ(b - a, r);
        if (den == 0.0) return -1.0;
        // Solves a + (b - a) * t = q + u * r for t by crossing both sides with r. With q (0,0), r
        // (1,0), a (2,-1) and b (2,3), den is -4 and the numerator -1, so t is 0.25, the hit (2,0)
        // and the distance 2.
        double t = CrossZ(q - a, r) / den;
        if (!(t > 0.0 && t < 1.0)) return -1.0;
        hvpexVec3 w = a + (b - a) * t - q;
        w.z = 0.0;
        return w.x * r.x + w.y * r.y > 0.0 ? w.Length() : -1.0;
    }
    // An end point on the line counts only in front of the edge: one behind it lies outside the material.
    hvpexVec3 da = a - q, db = b - q;
    da.z = db.z = 0.0;
    if (std::fabs(s1) < kZeroTol && da.x * r.x + da.y * r.y > 0.0) return da.Length();
    if (std::fabs(s2) < kZeroTol && db.x * r.x + db.y * r.y > 0.0) return db.Length();
    return -1.0;
}

// For an edge running along +x, a centre straight below m gives a positive product and one above
// it a negative one, so the right-hand side passes. A centre on the edge's line passes too.
bool OnMaterialSide(const hvpexEdge& edge, const hvpexVec3& m, const hvpexVec3& c) {
    return CrossZ(c - m, edge.GetEnd() - edge.GetStart()) >= 0.0;
}

// The circle at c touches the edge at m and the other edge at its foot: false when the two contacts face
// the same way (see kSameWallCos).
bool ContactsFaceEachOther(const hvpexVec3& m, const hvpexEdge& other, const hvpexVec3& c) {
    hvpexVec3 foot;
    other.ProjectPoint(c, foot);
    hvpexVec3 a = m - c, b = foot - c;
    a.z = b.z = 0.0;
    const double la = a.Length(), lb = b.Length();
    // No angle exists when the centre coincides with a contact; the pair is accepted instead of
    // dividing by zero.
    if (la <= 0.0 || lb <= 0.0) return true;
    return (a.x * b.x + a.y * b.y) / (la * lb) < kSameWallCos;
}

} // namespace

double hvpexRayDistance(const hvpex2DGrid& grid, const hvpexEdge& edge) {
    hvpexVec3 q, r;
    edge.GetMidPoint(q);
    q.z = 0.0;
    InwardDirection(edge, r);
    int i0, j0;
    grid.CellIndex(q, &i0, &j0);
    const int nx = grid.GetColumnCount(), ny = grid.GetRowCount();
    // The ray leaves its start cell only towards the signs of r, so a zero component confines the
    // scan to one column or one row.
    const int colFrom = r.x < 0.0 ? 0 : i0, colTo = r.x > 0.0 ? nx - 1 : i0;
    const int rowFrom = r.y < 0.0 ? 0 : j0, rowTo = r.y > 0.0 ? ny - 1 : j0;
    const double s = grid.GetCellSize();
    const hvpexVec3& o = grid.GetOrigin();

    double best = kNoHit;
    for (int i = colFrom; i <= colTo; ++i) {
        // Rows the line can reach within this column, one cell of margin each way; the exact crossing
        // test below decides, so the cells tested are those of a full scan of the quadrant.
        int lo = rowFrom, hi = rowTo;
        if (r.x != 0.0) {
            // With origin (0,0), cell size 1, q (0.5,0.5) and r (0.8,0.6), column 2 spans x 2 to
            // 3, where the line has y 1.625 to 2.375; with the margin that makes rows 0 to 3.
            double x0 = o.x + i * s, x1 = x0 + s;
            double y0 = q.y + (x0 - q.x) * r.y / r.x, y1 = q.y + (x1 - q.x) * r.y / r.x;
            double jlo = std::floor((std::min(y0, y1) - o.y) / s) - 1.0;
            double jhi = std::floor((std::max(y0, y1) - o.y) / s) + 1.0;
            if (!(jhi >= rowFrom) || !(jlo <= rowTo)) continue;
            // Clamped as doubles before the cast: a steep ray can give a bound that no int can
            // hold, and converting that is undefined.
            lo = std::max(rowFrom, static_cast<int>(std::max(jlo, -1.0)));
            hi = std::min(rowTo, static_cast<int>(std::min(jhi, static_cast<double>(ny))));
        }
        for (int j = lo; j <= hi; ++j) {
            hvpex2DCell* cell = grid.GetCell(i, j);
            if (!cell || !LineCrossesCell(cell->rect, q, r)) continue;
            for (int k = 0; k < cell->items.GetCount(); ++k) {
                auto* item = static_cast<hvpexConcavePointOrEdge*>(cell->items.GetAt(k));
                if (!item->IsEdge()) continue;
                double d = RayToEdge(q, r, *item->GetEdge());
                // The lower limit drops the negative "no hit" values as well as the edge itself,
                // which the ray meets at its own start with a distance near zero.
                if (d >= kSamePointTol && d < best) best = d;
            }
        }
    }
    return best;
}

// A point on a bisector is equally far from both lines, and one on the perpendicular at m has m as
// its foot on the first line, so their intersection is the centre of a circle touching both.
int hvpexTangentCircles(const hvpexEdge& edge, const hvpexVec3& m, const hvpexEdge& other,
                        hvpexVec3 centres[2], double radii[2]) {
    hvpexEdge bisectors[2], perpendicular;
    int nb = edge.GetBisectors(other, bisectors[0], bisectors[1]);
    edge.GetPerpendicularAt(perpendicular, m);
    int n = 0;
    for (int k = 0; k < nb; ++k) {
        hvpexVec3 c;
        if (!bisectors[k].IntersectLines(perpendicular, c)) continue;
        c.z = 0.0;
        hvpexVec3 foot;
        other.ProjectPoint(c, foot);
        if (!other.ContainsPoint(foot)) continue;
        // n falls behind k when a bisector is skipped, so the results stay packed from index 0 and
        // the caller can rely on the count alone.
        centres[n] = c;
        radii[n] = hvpexVec3(c.x - m.x, c.y - m.y, 0.0).Length();
        ++n;
    }
    return n;
}

int hvpexCircleAgainstItem(const hvpexEdge& edge, const hvpexConcavePointOrEdge& item, hvpexCircle& out) {
    hvpexVec3 m;
    edge.GetMidPoint(m);
    m.z = 0.0;
    if (item.IsEdge()) {
        const hvpexEdge* other = item.GetEdge();
        // Recognised by address, so the grid has to hold the very edge objects being measured, not
        // copies.
        if (other == &edge) return 0;
        hvpexVec3 c[2];
        double rad[2];
        int n = hvpexTangentCircles(edge, m, *other, c, rad);
        if (n == 0) return 0;
        auto accepted = [&](const hvpexVec3& centre) {
            return OnMaterialSide(edge, m, centre) && ContactsFaceEachOther(m, *other, centre);
        };
        bool first = accepted(c[0]);
        int taken = first ? 0 : -1;
        // The second circle wins when it is accepted and the first is either refused or larger, so
        // of two valid circles the smaller one is kept.
        if (n == 2 && accepted(c[1]) && (!first || rad[0] > rad[1])) taken = 1;
        if (taken < 0) return 0;
        out.centre = c[taken];
        out.radius = rad[taken];
        return 1;
    }
    const hvpexVec3& p = *item.GetPoint();
    // For a point on the edge's line the bisector runs parallel to the perpendicular at m, so no
    // centre exists.
    if (edge.IsOnLine(p)) return 0;
    // Centre on the perpendicular at m, equally far from m and p.
    double a = p.x - m.x, b = p.y - m.y;
    // Line a * x + b * y + c = 0 through the middle of m and p, with p - m as its normal. For m
    // (0,0) and p (4,-2) it is 4x - 2y - 10 = 0, which meets x = 0 at (0,-5): radius 5, and the
    // distance to p is 5 as well.
    hvpexEdge bisector(a, b, -(a * 0.5 * (p.x + m.x) + b * 0.5 * (p.y + m.y)), -1), perpendicular;
    edge.GetPerpendicularAt(perpendicular, m);
    hvpexVec3 c;
    if (!bisector.IntersectLines(perpendicular, c)) return 0;
    c.z = 0.0;
    if (!OnMaterialSide(edge, m, c)) return 0;
    out.centre = c;
    out.radius = hvpexVec3(c.x - m.x, c.y - m.y, 0.0).Length();
    return 1;
}

hvpexCircle hvpexRollCircle(const hvpex2DGrid& grid, hvpexEdge& edge, double d) {
    hvpexVec3 m, r;
    edge.GetMidPoint(m);
    m.z = 0.0;
    InwardDirection(edge, r);
    // A circle tangent at m and passing through the ray's hit has diameter d and fills this
    // square. Smaller circles tangent at m on the same side lie inside it, so items beyond the
    // square cannot pinch a tighter one.
    hvpexVec3 c0 = m + r * (0.5 * d), half(0.5 * d, 0.5 * d, 0.0);
    hvpexPtrArray candidates;
    grid.CollectItems(hvpexRectangle(c0 - half, c0 + half), candidates);

    hvpexCircle best;
    const hvpexConcavePointOrEdge* bestItem = nullptr;
    for (int k = 0; k < candidates.GetCount(); ++k) {
        auto* item = static_cast<const hvpexConcavePointOrEdge*>(candidates.GetAt(k));
        hvpexCircle c;
        if (hvpexCircleAgainstItem(edge, *item, c) && c.radius < best.radius) {
            best = c;
            bestItem = item;
        }
    }
    hvpexVec3 touch(0.0, 0.0, 0.0);
    if (bestItem && bestItem->IsEdge())
        bestItem->GetEdge()->ProjectPoint(best.centre, touch);
    else if (bestItem)
        touch = *bestItem->GetPoint();
    edge.SetMeasurePoint(touch);
    if (!bestItem) best.centre = hvpexVec3(0.0, 0.0, 0.0);
    return best;
}

int hvpexMeasure2DEdges(hvpexLoopList& loops, const hvpexRectangle& rect, hvpexProgressFn progress,
                        int faceIndex, int circleMethod) {
    hvpex2DGrid grid(rect);
    int total = 0;
    for (int l = 0; l < loops.GetCount(); ++l) {
        // All loops go in before the first measurement, because the wall opposite an edge may
        // belong to another loop.
        grid.InsertLoop(*loops.GetAt(l));
        total += loops.GetAt(l)->GetEdgeCount();
    }
    int started = 0;
    for (int l = 0; l < loops.GetCount(); ++l) {
        hvpexLoop* loop = loops.GetAt(l);
        for (int k = 0; k < loop->GetEdgeCount(); ++k) {
            hvpexEdge* edge = loop->GetEdge(k);
            ++started;
            if (progress) {
                // For the fifth of 20 edges on face 2 this is (0.25 + 2) * 100 = 225. A callback
                // that returns 0 stops the run, and edges already measured keep their values.
                int value = static_cast<int>((static_cast<double>(started) / total + faceIndex) * 100.0);
                if (progress(3, value) == 0) return 1;
            }
            double d = hvpexRayDistance(grid, *edge);
            if (!circleMethod) {
                edge->SetThickness(d == kNoHit ? -1.0 : d);
                if (d != kNoHit) {
                    // The hit point, so that the contact distance derived from it is the wall distance.
                    hvpexVec3 q, r;
                    edge->GetMidPoint(q);
                    q.z = 0.0;
                    InwardDirection(*edge, r);
                    edge->SetMeasurePoint(q + r * d);
                }
                continue;
            }
            hvpexCircle circle = hvpexRollCircle(grid, *edge, d);
            edge->SetThickness(circle.radius == kNoHit ? -1.0 : 2.0 * circle.radius);
        }
    }
    return 0;
}
