/*
 * Keeps the ordered points of a section loop and derives everything else from them: a bounding
 * box, a point hash, a polygon index, edges, and a list of edges and concave corners. The hash and
 * the polygon index are caches, built on first use and dropped when a change of the points makes
 * them stale. Edges are copies that do not follow later additions, removals or reversals, so
 * BuildEdges has to run after the last such change and FindConcavePoints after BuildEdges.
 * Orientation decides which corners count as concave, so it has to be settled before that too.
 */
#include "hvpexLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hvpexConcavePointOrEdge.h"
#include "hvpexEdge.h"
#include "hvpexGeometry.h"
#include "hvpexLoopList.h"
#include "hvpexPlaneFrame.h"
#include "hvpexPointHash.h"
#include "hvpexPolygonIndex.h"
#include "hvpexTolerances.h"

namespace {

constexpr double kSameTol = kSamePointTol;
// Section points are at least 0.0005 apart, so a cell of this size holds few of them.
constexpr double kHashCell = 1e-4;

std::vector<hvpexVec3> PointArray(const std::vector<std::unique_ptr<hvpexLoopPoint>>& points) {
    std::vector<hvpexVec3> out;
    out.reserve(points.size());
    for (const auto& p : points)
        out.push_back(p->Vec());
    return out;
}

} // namespace

hvpexLoop::hvpexLoop() : m_children(new hvpexLoopList) {}

hvpexLoop::~hvpexLoop() {
    m_children->Clear();
}

// An index out of range gives null, so callers can probe without checking the count; GetEdge and
// GetItem do the same.
const hvpexLoopPoint* hvpexLoop::GetPoint(int i) const {
    return i >= 0 && i < GetPointCount() ? m_points[i].get() : nullptr;
}

hvpexEdge* hvpexLoop::GetEdge(int i) const {
    return i >= 0 && i < GetEdgeCount() ? m_edges[i].get() : nullptr;
}

hvpexConcavePointOrEdge* hvpexLoop::GetItem(int i) const {
    return i >= 0 && i < GetItemCount() ? m_items[i].get() : nullptr;
}

// Minima sit in slots 0 to 2 and maxima in 3 to 5. The box can only widen here; RecomputeBox
// starts it afresh.
void hvpexLoop::GrowBox(const hvpexLoopPoint& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        m_box[k] = std::min(m_box[k], c[k]);
        m_box[k + 3] = std::max(m_box[k + 3], c[k]);
    }
}

void hvpexLoop::RecomputeBox() {
    // The limits start inside out so that the first point sets all six; this holds for coordinates
    // within plus or minus 1e9.
    m_box[0] = m_box[1] = m_box[2] = 1e9;
    m_box[3] = m_box[4] = m_box[5] = -1e9;
    for (const auto& p : m_points)
        GrowBox(*p);
}

// Needed after points are removed or moved: the hash keeps raw pointers to the point records and
// files them by their coordinates.
void hvpexLoop::PointsChanged() {
    m_polygonIndex.reset();
    m_pointHash.reset();
}

// The records are separate heap objects, so the stored pointers survive growth of m_points. The
// first call writes the cache although the method is const, so threads sharing a loop need their
// own locking.
const hvpexPointHash<const hvpexLoopPoint*>& hvpexLoop::PointHash() const {
    if (!m_pointHash) {
        m_pointHash = std::make_unique<hvpexPointHash<const hvpexLoopPoint*>>(kHashCell);
        for (const auto& p : m_points)
            m_pointHash->Insert(p->x, p->y, p->z, p.get());
    }
    return *m_pointHash;
}

const hvpexPolygonIndex& hvpexLoop::PolygonIndex() const {
    if (!m_polygonIndex) {
        m_polygonIndex = std::make_unique<hvpexPolygonIndex>();
        std::vector<hvpexVec3> pts = PointArray(m_points);
        m_polygonIndex->Build(pts.data(), static_cast<int>(pts.size()));
    }
    return *m_polygonIndex;
}

// Refuses a point that matches any earlier one, not just the last. The hash built by the first
// call is kept current by AppendPoint, so a run of additions does not rebuild it.
int hvpexLoop::AddPoint(const hvpexVec3& p) {
    bool same = PointHash().Visit(p.x, p.y, p.z, kSameTol, [&](const hvpexLoopPoint* q) {
        return std::fabs(q->x - p.x) < kSameTol && std::fabs(q->y - p.y) < kSameTol &&
               std::fabs(q->z - p.z) < kSameTol;
    });
    if (same) return 0;
    AppendPoint(p);
    return 1;
}

// Takes duplicates without a check. A new point changes the polygon, so that index is dropped,
// while an existing hash only needs the one new entry.
void hvpexLoop::AppendPoint(const hvpexVec3& p, int mark) {
    auto rec = std::make_unique<hvpexLoopPoint>(hvpexLoopPoint{p.x, p.y, p.z, mark});
    GrowBox(*rec);
    m_polygonIndex.reset();
    if (m_pointHash) m_pointHash->Insert(rec->x, rec->y, rec->z, rec.get());
    m_points.push_back(std::move(rec));
}

void hvpexLoop::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
    // The hash and the box do not depend on order and the records stay where they are, so only the
    // polygon index goes.
    m_polygonIndex.reset();
}

// Joins start to start: points A, B with X, Y, Z prepended become Z, Y, X, A, B. The other loop
// keeps its points, since they are copied.
void hvpexLoop::PrependPointsOf(const hvpexLoop& other) {
    std::vector<std::unique_ptr<hvpexLoopPoint>> merged;
    merged.reserve(m_points.size() + other.m_points.size());
    for (auto it = other.m_points.rbegin(); it != other.m_points.rend(); ++it) {
        merged.push_back(std::make_unique<hvpexLoopPoint>(**it));
        GrowBox(*merged.back());
    }
    for (auto& p : m_points)
        merged.push_back(std::move(p));
    m_points = std::move(merged);
    PointsChanged();
}

// Joins this loop's end to the other's start. The other must be a different loop, because
// appending grows the vector being walked.
void hvpexLoop::AppendPointsOf(const hvpexLoop& other) {
    for (const auto& p : other.m_points)
        AppendPoint(p->Vec(), p->mark);
}

int hvpexLoop::IsLoopPoint(const hvpexVec3& p) const {
    // Straight-line distance is stricter than AddPoint's test per coordinate: an offset of 0.9
    // tolerances on all three axes is about 1.56 long, so it fails here although AddPoint would
    // refuse the point as a duplicate.
    return PointHash().Visit(p.x, p.y, p.z, kSameTol,
                             [&](const hvpexLoopPoint* q) { return (q->Vec() - p).Length() < kSameTol; })
               ? 1
               : 0;
}

// Compares points only, so loops that merely cross do not count. This loop's hash is reused
// between calls, which favours calling it on the loop tested most often.
int hvpexLoop::SharesPoint(const hvpexLoop& other) const {
    for (const auto& p : other.m_points)
        if (IsLoopPoint(p->Vec())) return 1;
    return 0;
}

void hvpexLoop::DeletePoints() {
    m_points.clear();
    PointsChanged();
}

void hvpexLoop::GetBoundingBox(double out[6]) const {
    std::copy(m_box, m_box + 6, out);
}

int hvpexLoop::Contains(const hvpexLoop& other) const {
    // Surface area rather than volume, because a flat loop can have a box of zero volume: 2 x 3 x
    // 0 still gives 12.
    auto area = [](const double* b) {
        double dx = b[3] - b[0], dy = b[4] - b[1], dz = b[5] - b[2];
        return 2.0 * (dx * dy + dx * dz + dy * dz);
    };
    // A box with more surface cannot fit inside this one, which spares building the polygon index.
    if (area(other.m_box) > area(m_box)) return 0;
    const hvpexPolygonIndex& index = PolygonIndex();
    for (const auto& p : other.m_points)
        if (!index.Contains(p->Vec())) return 0;
    return 1;
}

// Writes x, y pairs in point order, so point i is at 2i and 2i + 1; the height above the plane is
// dropped.
void hvpexLoop::ToPlanePoints(const hvpexPlaneFrame& frame, std::vector<double>& out) const {
    out.clear();
    out.reserve(2 * m_points.size());
    for (const auto& p : m_points) {
        hvpexVec3 q;
        frame.ToPlane(p->Vec(), q);
        out.push_back(q.x);
        out.push_back(q.y);
    }
}

void hvpexLoop::CopyToPlane(const hvpexPlaneFrame& frame, hvpexLoop& target) const {
    for (const auto& p : m_points) {
        hvpexVec3 q;
        frame.ToPlane(p->Vec(), q);
        // Adds to what the target already holds. The exact 0.0 for z is what makes the edges that
        // BuildEdges creates there compute their lines.
        target.AppendPoint(hvpexVec3(q.x, q.y, 0.0));
    }
}

void hvpexLoop::ComputeNormal(hvpexVec3& out) const {
    int n = GetPointCount();
    for (int i = 1; i + 1 < n; ++i) {
        hvpexVec3 p = m_points[i - 1]->Vec(), c = m_points[i]->Vec(), q = m_points[i + 1]->Vec();
        hvpexVec3 e = q - c, f = p - c;
        double angle = hvpexAngleBetween(e, f);
        // Near-straight corners are skipped because their cross product is too short to give a
        // reliable direction. If no corner qualifies, out is left untouched.
        if (!(angle > kAngleTolDeg && angle < 180.0 - kAngleTolDeg)) continue;
        hvpexVec3 centroid;
        hvpexCentroid3(p, c, q, centroid);
        // The centroid of the corner's triangle lies inside at a convex corner and outside at a
        // reflex one; swapping the factors makes both yield the same side.
        if (PolygonIndex().Contains(centroid))
            hvpexUnitCross(e, f, out);
        else
            hvpexUnitCross(f, e, out);
        return;
    }
}

// Finds which side of the first segment is inside, then takes the turn of that segment seen from
// there. With normal +z, the square (0,0), (1,0), (1,1), (0,1) has (0.5, 0.001) inside and gives
// 1, counterclockwise. 0 means undecided, and the two orient methods then leave the order alone.
int hvpexLoop::TurnSign(const hvpexVec3& normal) const {
    if (GetPointCount() < 2) return 0;
    hvpexVec3 p0 = m_points[0]->Vec(), p1 = m_points[1]->Vec();
    hvpexVec3 m = (p0 + p1) * 0.5, g;
    (p0 - p1).Cross(normal, g);
    // For a unit normal the step is a thousandth of the segment's length, so it scales with the
    // loop.
    g *= 0.001;
    const hvpexPolygonIndex& index = PolygonIndex();
    hvpexVec3 h;
    if (index.Contains(m + g))
        h = m + g;
    else if (index.Contains(m - g))
        h = m - g;
    else
        return 0;
    hvpexVec3 c;
    (p0 - h).Cross(p1 - h, c);
    hvpexNormalize(c);
    return hvpexDot(c, normal) >= 0.0 ? 1 : -1;
}

// Outer loops end up clockwise about the normal and inner ones counterclockwise, which puts the
// material on the right of the edges in both, as hvpexIsConvexCorner expects.
void hvpexLoop::OrientAsOuter(const hvpexVec3& normal) {
    if (TurnSign(normal) > 0) Reverse();
}

void hvpexLoop::OrientAsInner(const hvpexVec3& normal) {
    if (TurnSign(normal) < 0) Reverse();
}

// Edges hold their own copies of the end points, so edges and points must be scaled together.
// Results are left to ScaleEdgeResults.
void hvpexLoop::Scale(double factor) {
    for (auto& e : m_edges)
        e->ScaleGeometry(factor);
    for (auto& p : m_points) {
        p->x *= factor;
        p->y *= factor;
        p->z *= factor;
    }
    RecomputeBox();
    PointsChanged();
}

void hvpexLoop::ScaleEdgeResults(double factor) {
    for (auto& e : m_edges)
        e->ScaleResults(factor);
}

// Call it before scaling. Values are filed by position, and the two counts let ReturnKeptGeometry
// notice that points or edges were added or removed in between.
void hvpexLoop::KeepGeometry(const hvpexScaleRoundTrip& trip, KeptGeometry& out) const {
    out = KeptGeometry();
    out.pointCount = m_points.size();
    out.edgeCount = m_edges.size();
    for (size_t i = 0; i < m_points.size(); ++i)
        out.points.Add(trip, i, m_points[i]->Vec());
    for (size_t i = 0; i < m_edges.size(); ++i) {
        const hvpexEdge& e = *m_edges[i];
        out.starts.Add(trip, i, e.GetStart());
        out.ends.Add(trip, i, e.GetEnd());
        hvpexVec3 m;
        e.GetMeasurePoint(m);
        out.measurePoints.Add(trip, i, m);
    }
    std::copy(m_box, m_box + 6, out.box);
}

void hvpexLoop::ReturnKeptGeometry(const hvpexScaleRoundTrip& trip, const KeptGeometry& kept) {
    // With different counts the positions no longer name the same points or edges, so nothing is
    // put back.
    if (kept.pointCount != m_points.size() || kept.edgeCount != m_edges.size()) return;
    kept.points.Return(
        trip, [&](size_t i) { return m_points[i]->Vec(); },
        [&](size_t i, const hvpexVec3& p) {
            m_points[i]->x = p.x;
            m_points[i]->y = p.y;
            m_points[i]->z = p.z;
        });
    auto edge = [&](size_t i) -> hvpexEdge& { return *m_edges[i]; };
    // SetPoints takes both ends, so each pass hands the other end back unchanged.
    kept.starts.Return(
        trip, [&](size_t i) { return edge(i).GetStart(); },
        [&](size_t i, const hvpexVec3& p) { edge(i).SetPoints(p, edge(i).GetEnd()); });
    kept.ends.Return(
        trip, [&](size_t i) { return edge(i).GetEnd(); },
        [&](size_t i, const hvpexVec3& p) { edge(i).SetPoints(edge(i).GetStart(), p); });
    kept.measurePoints.Return(
        trip,
        [&](size_t i) {
            hvpexVec3 m;
            edge(i).GetMeasurePoint(m);
            return m;
        },
        [&](size_t i, const hvpexVec3& p) { edge(i).SetMeasurePoint(p); });
    std::copy(kept.box, kept.box + 6, m_box);
    // The coordinates were written straight into the records, past the methods that maintain the
    // caches.
    PointsChanged();
}

// Edge i runs from point i to point i + 1, and the last one returns to point 0: four points give
// four edges, the closing edge included even if the loop is not marked closed.
void hvpexLoop::BuildEdges() {
    m_items.clear(); // items point at the old edges
    m_edges.clear();
    int n = GetPointCount();
    m_edges.reserve(n);
    for (int i = 0; i < n; ++i) {
        const hvpexLoopPoint& a = *m_points[i];
        const hvpexLoopPoint& b = *m_points[(i + 1) % n];
        m_edges.push_back(std::make_unique<hvpexEdge>(a.x, a.y, a.z, b.x, b.y, b.z, i));
    }
    m_edgesBuilt = 1;
}

// Items are all the edges in order, then the concave corners, so item i is edge i below the edge
// count. An L-shaped loop of 6 points gives 6 edges and 1 corner, 7 items. Points must be in plane
// coordinates, as the corner test reads only z of the cross product.
void hvpexLoop::FindConcavePoints() {
    m_items.clear();
    for (auto& e : m_edges)
        m_items.push_back(std::make_unique<hvpexConcavePointOrEdge>(e.get()));
    int n = GetPointCount();
    for (int i = 0; i < n; ++i) {
        hvpexVec3 prev = m_points[(i + n - 1) % n]->Vec(), c = m_points[i]->Vec(),
                  next = m_points[(i + 1) % n]->Vec();
        if (!hvpexIsConvexCorner(prev, c, next))
            m_items.push_back(std::make_unique<hvpexConcavePointOrEdge>(c));
    }
}

void hvpexLoop::DeleteMarked() {
    auto it = std::remove_if(m_points.begin(), m_points.end(), [](const auto& p) { return p->mark != 0; });
    if (it == m_points.end()) return;
    m_points.erase(it, m_points.end());
    PointsChanged();
}

void hvpexLoop::RemoveClosePoints(double tolerance) {
    // Marks left from earlier work would otherwise delete points that are not close to anything.
    for (auto& p : m_points)
        p->mark = 0;
    int n = GetPointCount();
    // Compares with the neighbour even if that one is already marked: at tolerance 1, points at 0,
    // 0.6 and 1.2 shrink to the first alone. The last point is not compared with the first.
    for (int i = 0; i + 1 < n; ++i)
        if ((m_points[i + 1]->Vec() - m_points[i]->Vec()).Length() < tolerance) m_points[i + 1]->mark = 1;
    DeleteMarked();
}

// Thins runs of points lying on a straight line. Loops of fewer than 4 points are left untouched.
void hvpexLoop::Simplify(double tolerance) {
    if (GetPointCount() < 4) return;
    // Near-coincident points would give the distance test no usable direction. This call also
    // leaves every remaining mark at 0, which the marking below relies on.
    RemoveClosePoints(kLoopPointMergeTol);
    const int n = GetPointCount();
    const int last = n - 1;
    auto P = [&](int k) { return m_points[k]->Vec(); };
    if (n >= 2) {
        hvpexVec3 q = P(0), r = P(1);
        int i = 1;
        while (i < n) {
            int j = i, b = i + 1;
            bool atEnd = false;
            while (j != last) {
                b = j + 1;
                hvpexVec3 test = b == last ? P(0) : P(b);
                // The line stays that of the run's first two points, so a slow curve cannot drag
                // it along and be swallowed whole.
                if (!(hvpexPointLineDistance(q, r, test) < tolerance)) break;
                j = b;
            }
            if (j == last) {
                atEnd = true;
                b = last + 1;
            }
            if (b == i + 1 && !atEnd) {
                q = r;
                ++i;
                r = P(i);
                continue;
            }
            // The run's last point, b - 1, is kept as the corner. For (0,0), (1,0), (2,0), (3,0),
            // (3,5), (0,5) the first run stops at b = 4, marks points 1 and 2, and the next run
            // starts from (3,0).
            for (int k = i; k <= b - 2; ++k)
                m_points[k]->mark = 1;
            if (atEnd) break;
            q = P(b - 1);
            r = P(b);
            i = b;
        }
    }
    DeleteMarked();
    // The walk never marks point 0, so a closed loop's start is checked separately; the size test
    // keeps at least 4 points.
    if (m_closed && GetPointCount() > 4) {
        hvpexVec3 lastPoint = m_points.back()->Vec();
        if (hvpexPointLineDistance(P(0), P(1), lastPoint) < tolerance) {
            m_points.erase(m_points.begin());
            PointsChanged();
        }
    }
}

namespace {

// Points strictly between a and b, in order from a, at whole spacings back from b: the piece next to a
// is the remainder (between x and 2x). Empty when the segment is not longer than x.
void SubdivisionPoints(const hvpexVec3& a, const hvpexVec3& b, double x, std::vector<hvpexVec3>& out) {
    out.clear();
    hvpexVec3 u = b - a;
    double len = u.Length();
    if (!(len > x)) return;
    double c = std::floor(len / x);
    // The limit also keeps c within the range of int for the cast below.
    if (!(c < 1e8)) return; // a spacing this fine relative to the segment is no request for points
    hvpexNormalize(u);
    // Length 10 at spacing 3 gives c = 3 and points at 4 and 7 from a, so the pieces are 4, 3 and
    // 3. Length 5 gives c = 1 and no point.
    for (int k = static_cast<int>(c) - 1; k >= 1; --k)
        out.push_back(b - u * (k * x));
}

} // namespace

// a is the index of the segment's end point, so the closing segment cannot be named here. Points
// from a onward move up by the number inserted; a caller splitting several segments should go from
// the last to the first.
void hvpexLoop::SubdivideSegment(int a, double spacing) {
    if (a < 1 || a >= GetPointCount() || !(spacing > 0.0) || !std::isfinite(spacing)) return;
    std::vector<hvpexVec3> inserted;
    SubdivisionPoints(m_points[a - 1]->Vec(), m_points[a]->Vec(), spacing, inserted);
    if (inserted.empty()) return;
    std::vector<std::unique_ptr<hvpexLoopPoint>> fresh;
    for (const hvpexVec3& v : inserted) {
        fresh.push_back(std::make_unique<hvpexLoopPoint>(hvpexLoopPoint{v.x, v.y, v.z, 0}));
        GrowBox(*fresh.back());
    }
    m_points.insert(m_points.begin() + a, std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    PointsChanged();
}

void hvpexLoop::Resample(double spacing) {
    int n = GetPointCount();
    if (n < 1 || !(spacing > 0.0) || !std::isfinite(spacing)) return;
    // Subdividing every segment from the last to the first equals one forward pass that emits each
    // segment's start followed by its new points; a closed loop also subdivides its closing segment.
    int segments = m_closed ? n : n - 1;
    std::vector<std::unique_ptr<hvpexLoopPoint>> out;
    out.reserve(n);
    std::vector<hvpexVec3> inserted;
    bool changed = false;
    for (int k = 0; k < n; ++k) {
        out.push_back(std::move(m_points[k]));
        // In an open loop the last point starts no segment.
        if (k >= segments) continue;
        const hvpexLoopPoint& from = *out.back();
        // At the last point, slot 0 of m_points has already been moved from, so the closing
        // segment takes its end from out.
        const hvpexLoopPoint& to = k + 1 < n ? *m_points[k + 1] : *out.front();
        SubdivisionPoints(from.Vec(), to.Vec(), spacing, inserted);
        for (const hvpexVec3& v : inserted) {
            out.push_back(std::make_unique<hvpexLoopPoint>(hvpexLoopPoint{v.x, v.y, v.z, 0}));
            GrowBox(*out.back());
            changed = true;
        }
    }
    // Needed even when nothing was inserted, because the loop above emptied every slot of
    // m_points.
    m_points = std::move(out);
    // Without insertions the same records are back in the same order, so both caches still hold.
    if (changed) PointsChanged();
}
