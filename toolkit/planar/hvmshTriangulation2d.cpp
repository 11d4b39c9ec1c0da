/*
 * Meshes a planar region, bounded by an outer loop and optional holes, with triangles whose sizes
 * follow the boundary spacing. Boundary points are loaded first; Triangulate then cleans and
 * subdivides the loops, inserts their points into an enclosing square, forces the boundary edges
 * into the mesh and deletes what lies outside. Refine afterwards fills the interior in layers,
 * each layer's points becoming the boundary of the next. Triangles and points refer to each other
 * through corner, neighbour and slot fields, so edits go through a few local operations that
 * relink what they touch. The ray indexes copy the loops and must be dropped whenever a loop
 * changes.
 */
#include "hvmshTriangulation2d.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "hvpexErrorCode.h"
#include "hvpexGeometry.h"
#include "hvpexTolerances.h"

namespace {

constexpr double kCleanTol = 0.0031622776601683794; // square root of kSamePointTol
// Slack on barycentric weights in Locate: a point on a shared edge is accepted by either triangle
// instead of falling between the two through rounding.
constexpr double kBaryTol = 1e-10;
constexpr double kEdgeTol = kZeroTol;
// Upper limit on flips for one boundary edge in EnforceByFlips, which would otherwise repeat
// without end when the crossing edge cannot be flipped.
constexpr int kFlipIterations = 100;
constexpr int kInsertionSteps = 300;
constexpr int kQualityPasses = 102;
// Far beyond any section face: a spacing that asks for more points is a mistake, not a mesh.
constexpr double kMaxBoundaryPoints = 4e6;
// Refine compares this with the point count between layers, so the last layer may end somewhat
// above it.
constexpr int kMaxMeshPoints = 8000000;
constexpr double kHashCell = 1e-4;

// Twice the signed area of a, b and (x, y): positive when (x, y) lies left of the direction from a
// to b. With a = (0,0), b = (1,0) and the point (0,1) the result is 1.
double Orient2(const hvmshPoint2d* a, const hvmshPoint2d* b, double x, double y) {
    return (b->GetX() - a->GetX()) * (y - a->GetY()) - (b->GetY() - a->GetY()) * (x - a->GetX());
}

double Dist(const hvmshPoint2d* a, const hvmshPoint2d* b) {
    return std::hypot(b->GetX() - a->GetX(), b->GetY() - a->GetY());
}

hvpexVec3 V(const hvmshPoint2d* a, const hvmshPoint2d* b) {
    return hvpexVec3(b->GetX() - a->GetX(), b->GetY() - a->GetY(), 0.0);
}

// The measure of triangle quality in QualityFlip: the smaller the largest angle, the better the
// shape, with 60 degrees as the best possible.
double LargestAngle(const hvmshPoint2d* a, const hvmshPoint2d* b, const hvmshPoint2d* c) {
    double A = hvpexAngleBetween(V(a, b), V(a, c));
    double B = hvpexAngleBetween(V(b, c), V(b, a));
    double C = hvpexAngleBetween(V(c, a), V(c, b));
    return std::max(A, std::max(B, C));
}

// Positive for a counter-clockwise loop, negative for a clockwise one, and 0 for an empty list.
// The index wraps, so the closing edge is included without repeating the first point.
double ShoelaceArea(const std::vector<hvmshPoint2d*>& list) {
    double s = 0.0;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const hvmshPoint2d* a = list[i];
        const hvmshPoint2d* b = list[(i + 1) % n];
        s += a->GetX() * b->GetY() - b->GetX() * a->GetY();
    }
    return s / 2.0;
}

// Graded parameters in (0, 1) for a segment with relative end sizes a (at 0) and b (at 1).
bool GradedSpacing(double a, double b, std::vector<double>& out, size_t limit) {
    // Two fronts walk towards each other from both ends and meet in one middle point. For a = b =
    // 0.25 the first step gives 0.25 and 0.75; the next two would both land on 0.5, which closes
    // the gap, so the result is 0.25, 0.5, 0.75. When a + b reaches 1 the segment stays whole and
    // the list stays empty.
    out.clear();
    if (1.0 - b <= a) return true;
    std::vector<double> front, back;
    double s = 0.0, e = 1.0;
    for (;;) {
        double ns = s + a, ne = e - b, L = e - s;
        // Each step blends towards the size at the other end, in proportion to the part of the gap
        // it covers, and may grow by at most 10 percent. Equal end sizes therefore stay constant.
        double na = std::min(1.1 * a, a * (1.0 - a / L) + b * (a / L));
        double nb = std::min(1.1 * b, a * (b / L) + b * (1.0 - b / L));
        // Once the next two points would cross, or come nearer than 0.7 of the smaller next step,
        // a single point halfway between the last two replaces them. With a = b = 0.4 the pair 0.4
        // and 0.6 is only 0.2 apart, less than 0.28, so 0.5 alone results.
        if (ne - ns < 0.7 * std::min(na, nb)) {
            front.push_back(0.5 * (s + e));
            break;
        }
        front.push_back(ns);
        back.push_back(ne);
        // The limit stops a tiny step before it fills memory; the output was cleared at the start
        // and is left empty.
        if (front.size() + back.size() > limit) return false;
        s = ns;
        e = ne;
        a = na;
        b = nb;
    }
    // The back points were collected from 1 downwards, so they are appended in reverse to keep the
    // parameters ascending.
    out = front;
    out.insert(out.end(), back.rbegin(), back.rend());
    return true;
}

} // namespace

// Uniform grid of boundary edges, so the crossing count along the ray towards the far corner visits only
// the edges in the cells the ray passes, with the same segment test on each.
class hvmshTriangulation2d::RayIndex {
public:
    // Copies the coordinates, lays a grid over their box and lists for each cell the edges whose
    // bounding box touches it. Edge k runs from point k to point k + 1, the last one back to point
    // 0. Later changes of the loop are not seen, so the owner must rebuild the index.
    explicit RayIndex(const PointList& list) {
        n = static_cast<int>(list.size());
        xy.resize(2 * static_cast<size_t>(n));
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (int i = 0; i < n; ++i) {
            xy[2 * i] = list[i]->GetX();
            xy[2 * i + 1] = list[i]->GetY();
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], xy[2 * i + k]);
                hi[k] = std::max(hi[k], xy[2 * i + k]);
            }
        }
        // Without points the box limits are still at their start values and no grid can be sized;
        // Crossings answers 0 before it reads one.
        if (n == 0) return;
        double w = hi[0] - lo[0], h = hi[1] - lo[1];
        // The margin has an absolute part, scaled by the coordinates, and a part relative to the
        // extent. It keeps width and height above zero even for a loop that lies on one
        // axis-parallel line, as both are divisors below.
        double margin =
            1e-9 *
                (1.0 + std::max(std::fabs(lo[0]),
                                std::max(std::fabs(hi[0]), std::max(std::fabs(lo[1]), std::fabs(hi[1]))))) +
            1e-3 * std::max(w, h);
        x0 = lo[0] - margin;
        y0 = lo[1] - margin;
        x1 = hi[0] + margin;
        y1 = hi[1] + margin;
        w = x1 - x0;
        h = y1 - y0;
        // About one cell per edge, shaped to the box: 100 edges in a square box give 10 by 10
        // cells.
        int target = std::max(1, n);
        for (;;) {
            gx = std::clamp(static_cast<int>(std::ceil(std::sqrt(target * w / h))), 1, 4096);
            gy = std::clamp(static_cast<int>(std::ceil(static_cast<double>(target) / gx)), 1, 4096);
            cw = w / gx;
            ch = h / gy;
            long long total = 0;
            for (int k = 0; k < n; ++k) {
                int c0, c1, r0, r1;
                EdgeCells(k, c0, c1, r0, r1);
                total += static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
            }
            // Long slanted edges cover many cells with their bounding boxes. If the entries exceed
            // about 16 per edge, the grid is made four times coarser and counted again, which
            // keeps the memory proportional to the number of edges; a target of 1 ends the search
            // in any case.
            if (total <= 16LL * n + 64 || target == 1) break;
            target = std::max(1, target / 4);
        }
        start.assign(static_cast<size_t>(gx) * gy + 1, 0);
        // The first pass counts entries per cell, shifted by one place; the running sum turns the
        // counts into start offsets, and the second pass writes the edges. Counts of 2, 0 and 3
        // give the offsets 0, 2, 2, 5. Both passes must visit the same cells, or the offsets would
        // not fit.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> fill;
            if (pass == 1) {
                for (size_t c = 1; c < start.size(); ++c)
                    start[c] += start[c - 1];
                edges.resize(start.back());
                // Write positions advance in this copy, so the offsets in start remain intact for
                // the queries.
                fill.assign(start.begin(), start.end() - 1);
            }
            for (int k = 0; k < n; ++k) {
                int c0, c1, r0, r1;
                EdgeCells(k, c0, c1, r0, r1);
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c) {
                        size_t cell = static_cast<size_t>(r) * gx + c;
                        if (pass == 0)
                            ++start[cell + 1];
                        else
                            edges[fill[cell]++] = k;
                    }
            }
        }
        stamp.assign(n, 0u);
    }

    // The number of boundary edges the segment from p to f meets.
    int Crossings(double px, double py, double fx, double fy) const {
        // Also guards the remainder by n and the stamps, which do not exist for an empty loop.
        if (n == 0) return 0;
        // Outside the boundary's box the ray leaves as often as it enters.
        if (px < x0 || px > x1 || py < y0 || py > y1) return 0;
        double dx = fx - px, dy = fy - py;
        // The part of the segment beyond the box cannot meet an edge, so the walk over the cells
        // ends where it leaves the box. The intersection test below still uses the full segment to
        // f.
        double t1 = 1.0;
        if (dx > 0) t1 = std::min(t1, (x1 - px) / dx);
        if (dx < 0) t1 = std::min(t1, (x0 - px) / dx);
        if (dy > 0) t1 = std::min(t1, (y1 - py) / dy);
        if (dy < 0) t1 = std::min(t1, (y0 - py) / dy);
        double ya = py, yb = py + t1 * dy;
        if (ya > yb) std::swap(ya, yb);
        // A new query number makes the old stamps stale without clearing them. When the counter
        // wraps to 0, the stamps are cleared once, since an old stamp could otherwise equal a new
        // number and hide an edge. The stamps are shared state, so one index serves one query at a
        // time.
        if (++current == 0) {
            std::fill(stamp.begin(), stamp.end(), 0u);
            current = 1;
        }
        const double p[2] = {px, py}, f[2] = {fx, fy};
        int count = 0;
        // One extra row on either side, and below one extra column, catches edges whose cell was
        // decided by rounding at a cell border.
        int r0 = std::max(0, Row(ya) - 1), r1 = std::min(gy - 1, Row(yb) + 1);
        for (int r = r0; r <= r1; ++r) {
            double lo = std::max(ya, y0 + r * ch), hi = std::min(yb, y0 + (r + 1) * ch);
            double xa, xb;
            // A nearly horizontal ray, or an extra row the ray does not reach, gives no usable
            // height interval; the full horizontal extent of the ray is searched instead.
            if (std::fabs(dy) < 1e-300 || hi < lo) {
                xa = px;
                xb = px + t1 * dx;
            } else {
                double ta = std::clamp((lo - py) / dy, 0.0, t1), tb = std::clamp((hi - py) / dy, 0.0, t1);
                xa = px + ta * dx;
                xb = px + tb * dx;
            }
            if (xa > xb) std::swap(xa, xb);
            int c0 = std::max(0, Col(xa) - 1), c1 = std::min(gx - 1, Col(xb) + 1);
            for (int c = c0; c <= c1; ++c) {
                size_t cell = static_cast<size_t>(r) * gx + c;
                for (int e = start[cell]; e < start[cell + 1]; ++e) {
                    int k = edges[e];
                    // An edge is listed in several cells, and counting it twice would flip the
                    // parity that the containment tests rely on.
                    if (stamp[k] == current) continue;
                    stamp[k] = current;
                    int k1 = (k + 1) % n;
                    if (hvpexSegmentsIntersect2D(p, f, &xy[2 * k], &xy[2 * k1], nullptr, nullptr)) ++count;
                }
            }
        }
        return count;
    }

private:
    // Coordinates outside the grid are clamped to the border cells, so the result is always a
    // valid column.
    int Col(double x) const { return std::clamp(static_cast<int>(std::floor((x - x0) / cw)), 0, gx - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>(std::floor((y - y0) / ch)), 0, gy - 1); }
    // The cell range of the edge's bounding box. It may include cells the edge itself misses,
    // which costs time but loses no crossing.
    void EdgeCells(int k, int& c0, int& c1, int& r0, int& r1) const {
        int k1 = (k + 1) % n;
        c0 = Col(std::min(xy[2 * k], xy[2 * k1]));
        c1 = Col(std::max(xy[2 * k], xy[2 * k1]));
        r0 = Row(std::min(xy[2 * k + 1], xy[2 * k1 + 1]));
        r1 = Row(std::max(xy[2 * k + 1], xy[2 * k1 + 1]));
    }

    // Coordinates in pairs, x of point k at 2k and y at 2k + 1, so the address of a pair can be
    // passed on directly as a point.
    std::vector<double> xy;
    int n = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, cw = 1, ch = 1;
    int gx = 1, gy = 1;
    // The edges of cell c stand in edges from start[c] up to, but not including, start[c + 1];
    // start has one entry more than there are cells.
    std::vector<int> start, edges;
    mutable std::vector<unsigned> stamp;
    mutable unsigned current = 0;
};

hvmshTriangulation2d::hvmshTriangulation2d() : m_hash(kHashCell, true) {}

hvmshTriangulation2d::~hvmshTriangulation2d() {
    Clear();
}

// ---- points and triangles ----

hvmshPoint2d* hvmshTriangulation2d::NewPoint(double x, double y) {
    return new hvmshPoint2d(x, y);
}

// The hash narrows the search to points near (x, y), and SameAs decides. Null means that no mesh
// point coincides; points not yet passed to AddToMesh are not found.
hvmshPoint2d* hvmshTriangulation2d::FindSame(double x, double y) const {
    hvmshPoint2d* found = nullptr;
    m_hash.Visit(x, y, 0.0, kSamePointTol, [&](hvmshPoint2d* q) {
        if (!q->SameAs(x, y)) return false;
        found = q;
        return true;
    });
    return found;
}

// The slot is the point's index in m_points and its identity in EdgeKey. Deleting a point leaves a
// null entry, so the slots of the others hold and loops over m_points must skip nulls.
void hvmshTriangulation2d::AddToMesh(hvmshPoint2d* p) {
    p->m_slot = static_cast<int>(m_points.size());
    m_points.push_back(p);
    ++m_pointCount;
    m_hash.Insert(p->GetX(), p->GetY(), 0.0, p);
}

void hvmshTriangulation2d::DeletePoint(hvmshPoint2d* p) {
    // Triangles must be gone first: a corner never outlives its triangles.
    for (hvmshTriangle2d* t : std::vector<hvmshTriangle2d*>(p->m_triangles))
        DeleteTriangle(t, false);
    // A negative slot marks a point that never entered the mesh and so is not in the array, the
    // count or the hash.
    if (p->m_slot >= 0) {
        m_points[p->m_slot] = nullptr;
        --m_pointCount;
        m_hash.Remove(p->GetX(), p->GetY(), 0.0, p);
    }
    // Removes the point but keeps the order of the rest, since the order of a boundary list
    // defines its edges.
    auto drop = [p](PointList& l) {
        auto it = std::find(l.begin(), l.end(), p);
        if (it != l.end()) l.erase(it);
    };
    if (p->IsBoundary()) {
        drop(m_outer);
        for (PointList& h : m_holes)
            drop(h);
        BoundariesChanged();
    }
    delete p;
}

// Corners are expected counter-clockwise, and the neighbours are left for LinkLocal or LinkPair to
// set. The newest triangle becomes the start of the next walk in Locate.
hvmshTriangle2d* hvmshTriangulation2d::NewTriangle(hvmshPoint2d* a, hvmshPoint2d* b, hvmshPoint2d* c) {
    auto* t = new hvmshTriangle2d(a, b, c);
    t->m_slot = static_cast<int>(m_triangles.size());
    m_triangles.push_back(t);
    ++m_triangleCount;
    m_liveValid = false;
    m_last = t;
    return t;
}

void hvmshTriangulation2d::DeleteTriangle(hvmshTriangle2d* t, bool dropCorners) {
    // Neighbours must forget the triangle before it is deleted; their shared edges become border
    // edges.
    for (hvmshTriangle2d* nb : t->m_neighbours)
        if (nb)
            for (hvmshTriangle2d*& back : nb->m_neighbours)
                if (back == t) back = nullptr;
    // The corners are copied because they are needed after the triangle is gone.
    hvmshPoint2d* corners[3] = {t->m_corners[0], t->m_corners[1], t->m_corners[2]};
    // Leaving a hole in the array keeps the other slots valid, so a loop by index may delete as it
    // goes. CompactTriangles closes the holes later.
    m_triangles[t->m_slot] = nullptr;
    --m_triangleCount;
    m_liveValid = false;
    // Locate starts from m_last when it gets no hint and must not start from a deleted triangle.
    if (m_last == t) m_last = nullptr;
    delete t;
    if (dropCorners)
        for (hvmshPoint2d* p : corners)
            if (p->m_triangles.empty() && p->m_slot >= 0) DeletePoint(p);
}

// Moves the live triangles forward in place, in unchanged order, and renumbers their slots. The
// write position never passes the read position. Pointers stay valid, but slots noted earlier do
// not.
void hvmshTriangulation2d::CompactTriangles() {
    size_t k = 0;
    for (hvmshTriangle2d* t : m_triangles)
        if (t) {
            t->m_slot = static_cast<int>(k);
            m_triangles[k++] = t;
        }
    m_triangles.resize(k);
}

// Returns a cached copy without null entries, rebuilt on the first call after a triangle was made
// or deleted. Flips reuse their two triangles, so they leave the cache valid. The reference stays
// the same, but its contents must not be used after the mesh changes.
const std::vector<hvmshTriangle2d*>& hvmshTriangulation2d::GetTriangles() {
    if (!m_liveValid) {
        CompactTriangles();
        m_liveTriangles = m_triangles;
        m_liveValid = true;
    }
    return m_liveTriangles;
}

// Deletes triangles and points but keeps the number of holes, the bounding box and the spacing.
// The corner lists are cleared first and the points are deleted last, because triangles refer to
// their corners while they are being deleted.
void hvmshTriangulation2d::EmptyMesh() {
    for (hvmshPoint2d* p : m_points)
        if (p) p->m_triangles.clear(); // everything goes: no triangle needs to leave its corners one by one
    for (hvmshTriangle2d* t : m_triangles)
        delete t;
    m_triangles.clear();
    m_triangleCount = 0;
    for (hvmshPoint2d* p : m_points)
        delete p;
    m_points.clear();
    m_pointCount = 0;
    m_hash.Clear();
    m_liveTriangles.clear();
    m_liveValid = true;
    m_last = nullptr;
    m_constrained.clear();
    m_outer.clear();
    m_outerFront.clear();
    for (PointList& h : m_holes)
        h.clear();
    for (PointList& h : m_holeFronts)
        h.clear();
    BoundariesChanged();
}

void hvmshTriangulation2d::Clear() {
    EmptyMesh();
    m_holes.clear();
    m_holeFronts.clear();
    m_holeIndex.clear();
    // An inverted box, so that the first boundary point within these limits replaces all four
    // values through min and max.
    m_box[0] = m_box[1] = 1e9;
    m_box[2] = m_box[3] = -1e9;
    m_spacing = 0.0;
}

// Needed after each change of a boundary list: the indexes hold copies of the coordinates and
// would otherwise answer for the old loop. They are rebuilt on the next query.
void hvmshTriangulation2d::BoundariesChanged() {
    m_outerIndex.reset();
    for (auto& h : m_holeIndex)
        h.reset();
}

// The order is smallest x, smallest y, largest x, largest y.
void hvmshTriangulation2d::GetBoundingBox(double out[4]) const {
    std::copy(m_box, m_box + 4, out);
}

// ---- boundaries ----

void hvmshTriangulation2d::SetBoundary(const double* xy, int count, PointList& list) {
    // Points are appended to the list, and a null array adds none. The box grows before the
    // duplicate test, so it covers skipped points too.
    for (int i = 0; xy && i < count; ++i) {
        double x = xy[2 * i], y = xy[2 * i + 1];
        m_box[0] = std::min(m_box[0], x);
        m_box[1] = std::min(m_box[1], y);
        m_box[2] = std::max(m_box[2], x);
        m_box[3] = std::max(m_box[3], y);
        // The search covers the whole mesh, so a point shared with another loop stays with the
        // loop that was set first.
        if (FindSame(x, y)) continue;
        hvmshPoint2d* p = NewPoint(x, y);
        p->m_boundary = 1;
        AddToMesh(p);
        list.push_back(p);
    }
    BoundariesChanged();
}

// Outer loop counter-clockwise, holes clockwise: the region then lies to the left of every
// boundary edge, and RefineLayer relies on this to place new points on the inner side.
void hvmshTriangulation2d::SetOuterBoundary(const double* xy, int count) {
    SetBoundary(xy, count, m_outer);
    Orient(m_outer, true);
}

// Must come before SetHole, which ignores indexes outside this count. Existing hole lists are
// replaced by empty ones, and a negative count means none.
void hvmshTriangulation2d::SetHoleCount(int n) {
    n = std::max(0, n);
    m_holes.assign(n, PointList());
    m_holeFronts.assign(n, PointList());
    m_holeIndex.clear();
    m_holeIndex.resize(n);
}

void hvmshTriangulation2d::SetHole(const double* xy, int count, int i) {
    if (i < 0 || i >= GetHoleCount()) return;
    SetBoundary(xy, count, m_holes[i]);
    Orient(m_holes[i], false);
}

// The signed area decides: a corner test misjudges loops that are not convex.
void hvmshTriangulation2d::Orient(PointList& list, bool counterClockwise) {
    // A loop with zero area has no direction and is left as it is.
    double a = ShoelaceArea(list);
    if ((counterClockwise && a < 0.0) || (!counterClockwise && a > 0.0))
        std::reverse(list.begin(), list.end());
}

void hvmshTriangulation2d::CleanBoundary(PointList& list) {
    // A triangle cannot lose a point and still enclose an area.
    if (list.size() < 4) return;
    std::vector<hvmshPoint2d*> dropped;
    PointList kept;
    kept.push_back(list[0]);
    for (size_t i = 1; i < list.size(); ++i) {
        // Distances are measured from the last kept point, not the last visited one, so a run of
        // tiny steps is thinned out instead of vanishing altogether.
        if (Dist(kept.back(), list[i]) < kCleanTol)
            dropped.push_back(list[i]);
        else
            kept.push_back(list[i]);
    }
    // The two ends of the list are neighbours as well. When they nearly coincide, the first point
    // goes and the last one stays.
    if (kept.size() > 3 && Dist(kept.back(), kept.front()) < kCleanTol) {
        dropped.push_back(kept.front());
        kept.erase(kept.begin());
    }
    // A point where the boundary runs straight (within 1 degree) carries nothing the subdivision will not
    // put back.
    PointList straightened;
    const size_t n = kept.size();
    for (size_t i = 0; i < n; ++i) {
        // Points already kept plus those still to come. Once this falls to 3 the rest is kept
        // untested, so at least three points survive: from five points, two may go. It also
        // ensures that straightened is not empty when its front is read for the closing corner.
        size_t remaining = straightened.size() + (n - i);
        if (remaining <= 3) {
            straightened.push_back(kept[i]);
            continue;
        }
        // The neighbours are those that remain after earlier removals, so a gentle curve of many
        // small bends is judged by its growing angle and is not flattened completely.
        hvmshPoint2d* prev = straightened.empty() ? kept[n - 1] : straightened.back();
        hvmshPoint2d* next = i + 1 < n ? kept[i + 1] : straightened.front();
        if (hvpexAngleBetween(V(kept[i], prev), V(kept[i], next)) > 179.0)
            dropped.push_back(kept[i]);
        else
            straightened.push_back(kept[i]);
    }
    list = straightened;
    for (hvmshPoint2d* p : dropped) {
        p->m_boundary = 0; // already out of the list
        DeletePoint(p);
    }
}

// Inserts points between successive corners about h apart: an edge of length 10 with h = 2.5 gives
// d = 0.25 and three new points. The list is replaced only on success; after an error the points
// made so far are in the mesh already, and Triangulate empties it.
int hvmshTriangulation2d::SubdivideBoundary(PointList& list, double h) {
    const size_t n = list.size();
    if (n < 2) return 0;
    PointList out;
    std::vector<double> params;
    for (size_t i = 0; i < n; ++i) {
        hvmshPoint2d* a = list[i];
        hvmshPoint2d* b = list[(i + 1) % n];
        out.push_back(a);
        double len = Dist(a, b);
        if (!(len > 0.0)) continue;
        double d = h / len;
        if (!GradedSpacing(d, d, params, static_cast<size_t>(kMaxBoundaryPoints))) return hvpexNoValidGrid;
        for (double t : params) {
            double x = (1.0 - t) * a->GetX() + t * b->GetX(), y = (1.0 - t) * a->GetY() + t * b->GetY();
            // A position that coincides with an existing point is skipped, as two mesh points in
            // one place would give triangles without area.
            if (FindSame(x, y)) continue;
            hvmshPoint2d* p = NewPoint(x, y);
            p->m_boundary = 1;
            AddToMesh(p);
            out.push_back(p);
        }
        if (static_cast<double>(m_pointCount) > kMaxBoundaryPoints) return hvpexNoValidGrid;
    }
    list = out;
    return 0;
}

// Cleans the loops, derives the spacing, subdivides the edges and sets each boundary point's size.
// Cleaning comes first because the spacing depends on the longest edge that remains.
int hvmshTriangulation2d::Prepare(double f, double h0) {
    CleanBoundary(m_outer);
    for (PointList& hole : m_holes)
        CleanBoundary(hole);
    double longest = 0.0;
    auto scan = [&](const PointList& l) {
        for (size_t i = 0; i < l.size() && l.size() > 1; ++i)
            longest = std::max(longest, Dist(l[i], l[(i + 1) % l.size()]));
    };
    scan(m_outer);
    for (const PointList& hole : m_holes)
        scan(hole);
    // The spacing is a fraction f of the longest edge, with h0 as its lower bound. A longest edge
    // of 20 and f = 0.1 give 2; h0 = 3 raises that to 3, while h0 = 1 changes nothing.
    double h = f * longest;
    if (h0 > h) h = h0;
    m_spacing = h;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(h > 0.0) || !std::isfinite(h)) return hvpexNoValidGrid;
    // The points a spacing asks for are known before any is made.
    double expected = 0.0;
    auto estimate = [&](const PointList& l) {
        for (size_t i = 0; i < l.size() && l.size() > 1; ++i)
            expected += Dist(l[i], l[(i + 1) % l.size()]) / h;
    };
    estimate(m_outer);
    for (const PointList& hole : m_holes)
        estimate(hole);
    if (expected > kMaxBoundaryPoints) return hvpexNoValidGrid;
    if (int rc = SubdivideBoundary(m_outer, h)) return rc;
    for (PointList& hole : m_holes)
        if (int rc = SubdivideBoundary(hole, h)) return rc;
    // Cleaning and subdivision have changed the lists, so the directions that refinement depends
    // on are established again.
    Orient(m_outer, true);
    for (PointList& hole : m_holes)
        Orient(hole, false);
    // A point's size is the mean length of its two boundary edges, taken after subdivision.
    // RefineLayer uses it as the edge length wanted there.
    auto sizes = [](PointList& l) {
        size_t n = l.size();
        for (size_t i = 0; i < n; ++i)
            l[i]->m_size = 0.5 * (Dist(l[(i + n - 1) % n], l[i]) + Dist(l[i], l[(i + 1) % n]));
    };
    sizes(m_outer);
    for (PointList& hole : m_holes)
        sizes(hole);
    BoundariesChanged();
    return 0;
}

// ---- local topology ----

namespace {

// Index of the corner opposite the edge a-b. Neighbour i of a triangle lies across the edge
// opposite corner i, so this is also the index of the neighbour across a-b. The result is -1 when
// no third corner exists.
int OtherCorner(const hvmshTriangle2d* t, const hvmshPoint2d* a, const hvmshPoint2d* b) {
    for (int i = 0; i < 3; ++i)
        if (t->GetCorner(i) != a && t->GetCorner(i) != b) return i;
    return -1;
}

} // namespace

// Links the new triangles along their edges to each other and to the outer ones; an edge of a new triangle
// that nobody in either group shares lies on the mesh border.
void hvmshTriangulation2d::LinkLocal(hvmshTriangle2d* const* news, int newCount,
                                     hvmshTriangle2d* const* outers, int outerCount) {
    for (int n = 0; n < newCount; ++n) {
        hvmshTriangle2d* t = news[n];
        for (int i = 0; i < 3; ++i) {
            hvmshPoint2d* a = t->m_corners[(i + 1) % 3];
            hvmshPoint2d* b = t->m_corners[(i + 2) % 3];
            hvmshTriangle2d* found = nullptr;
            // The new triangles are searched before the outer ones. The groups hold a handful of
            // triangles, so a plain search suffices; null entries stand for missing neighbours.
            for (int g = 0; g < 2 && !found; ++g) {
                hvmshTriangle2d* const* group = g == 0 ? news : outers;
                int count = g == 0 ? newCount : outerCount;
                for (int m = 0; m < count && !found; ++m) {
                    hvmshTriangle2d* u = group[m];
                    if (u && u != t && u->HasCorner(a) && u->HasCorner(b)) found = u;
                }
            }
            t->m_neighbours[i] = found;
            // The back link is set too. This repairs outer triangles that still point to the
            // triangle which had this edge before.
            if (found) found->m_neighbours[OtherCorner(found, a, b)] = t;
        }
    }
}

// Joins two triangles across the first edge they share, in both directions. Either may be null, as
// at the mesh border, and then nothing is done.
void hvmshTriangulation2d::LinkPair(hvmshTriangle2d* t, hvmshTriangle2d* u) {
    if (!t || !u) return;
    for (int i = 0; i < 3; ++i) {
        hvmshPoint2d* a = t->m_corners[(i + 1) % 3];
        hvmshPoint2d* b = t->m_corners[(i + 2) % 3];
        if (u->HasCorner(a) && u->HasCorner(b)) {
            t->m_neighbours[i] = u;
            u->m_neighbours[OtherCorner(u, a, b)] = t;
            return;
        }
    }
}

// Each weight is the area opposite a corner divided by the whole: 1 at that corner, 0 on the
// opposite edge, negative beyond it. In the triangle (0,0), (1,0), (0,1) the point (0.25,0.25)
// gives 0.5, 0.25, 0.25. A triangle without area returns 0 and leaves the weights unset.
int hvmshTriangulation2d::Barycentric(const hvmshTriangle2d* t, double x, double y, double& u, double& v,
                                      double& w) const {
    double area = t->SignedArea();
    if (area == 0.0) return 0;
    const hvmshPoint2d *c0 = t->m_corners[0], *c1 = t->m_corners[1], *c2 = t->m_corners[2];
    u = Orient2(c1, c2, x, y) / 2.0 / area;
    v = Orient2(c2, c0, x, y) / 2.0 / area;
    w = 1.0 - u - v;
    return 1;
}

hvmshTriangle2d* hvmshTriangulation2d::Locate(double x, double y, hvmshTriangle2d* hint) {
    auto inside = [&](const hvmshTriangle2d* t, double& u, double& v, double& w) {
        if (!Barycentric(t, x, y, u, v, w)) return false;
        auto in = [](double c) { return c > -kBaryTol && c < 1.0 + kBaryTol; };
        return in(u) && in(v) && in(w);
    };
    // A walk towards the point from a nearby triangle; any triangle that holds the point will do, so where
    // the walk is lost the list is scanned in order as a last resort.
    hvmshTriangle2d* t = hint ? hint : m_last;
    // The walk is expected to grow with the square root of the triangle count; 10000 triangles
    // allow 1800 steps before the scan takes over.
    int limit = 1000 + 8 * static_cast<int>(std::sqrt(static_cast<double>(m_triangleCount)));
    for (int step = 0; t && step < limit; ++step) {
        double c[3];
        if (!Barycentric(t, x, y, c[0], c[1], c[2])) break;
        if (inside(t, c[0], c[1], c[2])) return t;
        // The edge tried first varies pseudo-randomly, because a fixed order can send the walk
        // round in a circle. The higher bits are used, as the low bits of such a generator repeat
        // quickly.
        m_walkSeed = m_walkSeed * 1664525u + 1013904223u;
        int first = static_cast<int>((m_walkSeed >> 16) % 3u);
        hvmshTriangle2d* next = nullptr;
        for (int k = 0; k < 3 && !next; ++k) {
            int i = (first + k) % 3;
            // A negative weight means that the point lies beyond the edge opposite that corner, so
            // the neighbour there is closer. At the mesh border the neighbour is null and the walk
            // ends.
            if (c[i] < -kBaryTol) next = t->m_neighbours[i];
        }
        t = next;
    }
    for (hvmshTriangle2d* s : m_triangles) {
        double u, v, w;
        if (s && inside(s, u, v, w)) return s;
    }
    return nullptr;
}

// Connects p to the mesh by splitting the triangle, or the edge, it falls on. It neither adds p to
// m_points nor deletes it on failure; both are left to the caller. NotFound means that no triangle
// holds the point, Refused that splitting would duplicate a corner, turn a triangle over or cut a
// protected edge.
hvmshTriangulation2d::InsertResult hvmshTriangulation2d::InsertPoint(hvmshPoint2d* p, bool keepBoundaryEdges,
                                                                     hvmshTriangle2d* hint) {
    hvmshTriangle2d* t = Locate(p->GetX(), p->GetY(), hint);
    if (!t) return NotFound;
    for (hvmshPoint2d* c : t->m_corners)
        if (c->SameAs(*p)) return Refused;
    double u, v, w;
    Barycentric(t, p->GetX(), p->GetY(), u, v, w);
    // A weight near zero puts the point on the edge opposite that corner. Splitting the triangle
    // there would leave a sliver with almost no area, so the edge is split instead.
    int edge = u < kEdgeTol ? 0 : (v < kEdgeTol ? 1 : (w < kEdgeTol ? 2 : -1));
    if (edge >= 0) {
        if (!EdgeSplitKeepsOrientation(t, edge, p)) {
            // Close to an edge but not on it, where a split would turn a neighbour triangle over.
            if (u > 0.0 && v > 0.0 && w > 0.0) return SplitTriangle(t, p) ? Inserted : Refused;
            return Refused;
        }
        return SplitEdge(t, edge, p, keepBoundaryEdges) ? Inserted : Refused;
    }
    return SplitTriangle(t, p) ? Inserted : Refused;
}

bool hvmshTriangulation2d::EdgeSplitKeepsOrientation(const hvmshTriangle2d* t, int k,
                                                     const hvmshPoint2d* p) const {
    // Splitting edge a-b at p gives two triangles on the side of c and, unless the edge is on the
    // border, two on the side of d. Each must keep a positive area, which fails when p is slightly
    // off the edge and a neighbour is very flat.
    const hvmshPoint2d* c = t->m_corners[k];
    const hvmshPoint2d* a = t->m_corners[(k + 1) % 3];
    const hvmshPoint2d* b = t->m_corners[(k + 2) % 3];
    if (!(hvmshSignedArea(*c, *a, *p) > 0.0 && hvmshSignedArea(*c, *p, *b) > 0.0)) return false;
    const hvmshTriangle2d* t2 = t->m_neighbours[k];
    if (!t2) return true;
    const hvmshPoint2d* d = t2->m_corners[OtherCorner(t2, a, b)];
    return hvmshSignedArea(*d, *b, *p) > 0.0 && hvmshSignedArea(*d, *p, *a) > 0.0;
}

bool hvmshTriangulation2d::SplitTriangle(hvmshTriangle2d* t, hvmshPoint2d* p) {
    hvmshPoint2d *c0 = t->m_corners[0], *c1 = t->m_corners[1], *c2 = t->m_corners[2];
    // The areas are tested before anything changes, so a refusal leaves the mesh untouched.
    if (!(hvmshSignedArea(*p, *c1, *c2) > 0.0 && hvmshSignedArea(*p, *c2, *c0) > 0.0 &&
          hvmshSignedArea(*p, *c0, *c1) > 0.0))
        return false;
    // The old neighbours are saved because LinkLocal overwrites the links. The triangle t is
    // reused as one of the three new ones, so existing pointers to it stay valid.
    hvmshTriangle2d* outers[3] = {t->m_neighbours[0], t->m_neighbours[1], t->m_neighbours[2]};
    t->SetCorners(p, c1, c2);
    hvmshTriangle2d* t1 = NewTriangle(p, c2, c0);
    hvmshTriangle2d* t2 = NewTriangle(p, c0, c1);
    hvmshTriangle2d* news[3] = {t, t1, t2};
    LinkLocal(news, 3, outers, 3);
    return true;
}

bool hvmshTriangulation2d::SplitEdge(hvmshTriangle2d* t, int k, hvmshPoint2d* p, bool keepBoundaryEdges) {
    hvmshPoint2d* c = t->m_corners[k];
    hvmshPoint2d* a = t->m_corners[(k + 1) % 3];
    hvmshPoint2d* b = t->m_corners[(k + 2) % 3];
    // The test looks at the end points, so an edge across the region between two boundary points
    // is protected as well as a real boundary edge.
    if (keepBoundaryEdges && a->IsBoundary() && b->IsBoundary()) return false;
    double param = 0.0;
    // The position along the edge is taken from x unless the edge is almost vertical, then from y,
    // so the divisor is never close to zero. An edge short in both directions keeps 0 and is
    // refused below.
    if (std::fabs(b->GetX() - a->GetX()) > kSamePointTol)
        param = (p->GetX() - a->GetX()) / (b->GetX() - a->GetX());
    else if (std::fabs(b->GetY() - a->GetY()) > kSamePointTol)
        param = (p->GetY() - a->GetY()) / (b->GetY() - a->GetY());
    if (param < 1e-12 || param > 1.0 - 1e-12) return false;
    if (!EdgeSplitKeepsOrientation(t, k, p)) return false;
    hvmshTriangle2d* t2 = t->m_neighbours[k];
    hvmshTriangle2d* outers[4] = {t->m_neighbours[(k + 1) % 3], t->m_neighbours[(k + 2) % 3], nullptr,
                                  nullptr};
    hvmshPoint2d* d = nullptr;
    if (t2) {
        int j = OtherCorner(t2, a, b);
        d = t2->m_corners[j];
        // The two neighbours of t2 across its edges at d; the edge a-b itself disappears.
        outers[2] = t2->m_neighbours[(j + 1) % 3];
        outers[3] = t2->m_neighbours[(j + 2) % 3];
    }
    // Both old triangles are reused and one new triangle is made on each side, counter-clockwise
    // like the others. At the border there is no second side, so two triangles result instead of
    // four.
    t->SetCorners(c, a, p);
    hvmshTriangle2d* tn = NewTriangle(c, p, b);
    hvmshTriangle2d* news[4] = {t, tn, nullptr, nullptr};
    int count = 2;
    if (t2) {
        t2->SetCorners(d, b, p);
        news[2] = t2;
        news[3] = NewTriangle(d, p, a);
        count = 4;
    }
    LinkLocal(news, count, outers, 4);
    m_last = t;
    return true;
}

// Replaces the diagonal p2-p3 of the quadrilateral formed by t and its neighbour i with p-p4. Both
// triangles are reused, so counts, slots and pointers hold, but corner i of t is afterwards a
// different point. Constrained edges are not checked here; a caller that has to keep them must
// look first.
bool hvmshTriangulation2d::Flip(hvmshTriangle2d* t, int i, double minArea) {
    hvmshTriangle2d* t2 = t->m_neighbours[i];
    if (!t2) return false;
    hvmshPoint2d* p = t->m_corners[i];
    hvmshPoint2d* p2 = t->m_corners[(i + 1) % 3];
    hvmshPoint2d* p3 = t->m_corners[(i + 2) % 3];
    int j = OtherCorner(t2, p2, p3);
    if (j < 0) return false;
    hvmshPoint2d* p4 = t2->m_corners[j];
    // Only a convex quadrilateral can be flipped.
    if (!(hvmshSignedArea(*p, *p2, *p4) > minArea && hvmshSignedArea(*p, *p4, *p3) > minArea)) return false;
    hvmshTriangle2d* outers[4] = {t->m_neighbours[(i + 1) % 3], t->m_neighbours[(i + 2) % 3],
                                  t2->m_neighbours[(j + 1) % 3], t2->m_neighbours[(j + 2) % 3]};
    t->SetCorners(p2, p4, p);
    t2->SetCorners(p3, p, p4);
    hvmshTriangle2d* news[2] = {t, t2};
    LinkLocal(news, 2, outers, 4);
    return true;
}

// Flips only if the largest angle of the pair really shrinks. A rhombus cut along its long
// diagonal with angles of 120 degrees becomes two triangles of 60 degrees. A square has 90 degrees
// either way and is left alone, so equal cases do not flip back and forth.
bool hvmshTriangulation2d::QualityFlip(hvmshTriangle2d* t, int i) {
    hvmshTriangle2d* t2 = t->m_neighbours[i];
    if (!t2) return false;
    hvmshPoint2d* p = t->m_corners[i];
    hvmshPoint2d* p2 = t->m_corners[(i + 1) % 3];
    hvmshPoint2d* p3 = t->m_corners[(i + 2) % 3];
    int j = OtherCorner(t2, p2, p3);
    if (j < 0) return false;
    hvmshPoint2d* p4 = t2->m_corners[j];
    double now =
        std::max(LargestAngle(p, p2, p3), LargestAngle(t2->m_corners[0], t2->m_corners[1], t2->m_corners[2]));
    double flipped = std::max(LargestAngle(p2, p4, p), LargestAngle(p3, p, p4));
    return now > flipped && Flip(t, i);
}

bool hvmshTriangulation2d::HasEdge(const hvmshPoint2d* a, const hvmshPoint2d* b) {
    for (const hvmshTriangle2d* t : a->m_triangles)
        if (t->HasCorner(b)) return true;
    return false;
}

void hvmshTriangulation2d::FlipAround(hvmshPoint2d* aux) {
    // Every flip takes one edge away from the point, so this ends.
    for (int guard = 0; guard < 100000; ++guard) {
        bool flipped = false;
        // A copy, because a flip changes the point's own triangle list. For the same reason the
        // search starts afresh after each flip.
        std::vector<hvmshTriangle2d*> around(aux->m_triangles);
        for (hvmshTriangle2d* t : around) {
            int k = t->IndexOf(aux);
            if (k < 0) continue;
            // The two edges tried are those that end at the point, which lie opposite the other
            // two corners.
            if (Flip(t, (k + 1) % 3) || Flip(t, (k + 2) % 3)) {
                flipped = true;
                break;
            }
        }
        if (!flipped) return;
    }
}

// Looks from b along the segment to a, flips the edge that crosses it and repeats until the two
// points are joined. No points are added. On failure the mesh stays consistent but has been
// changed, and EnforceBoundary then tries from the other end.
bool hvmshTriangulation2d::EnforceByFlips(hvmshPoint2d* a, hvmshPoint2d* b) {
    for (int iter = 0;; ++iter) {
        if (HasEdge(a, b)) return true;
        if (iter >= kFlipIterations) return false;
        hvmshTriangle2d* hit = nullptr;
        int k = -1;
        for (hvmshTriangle2d* t : b->m_triangles) {
            k = t->IndexOf(b);
            hvmshPoint2d* x = t->m_corners[(k + 1) % 3];
            hvmshPoint2d* y = t->m_corners[(k + 2) % 3];
            double ox = Orient2(b, a, x->GetX(), x->GetY()), oy = Orient2(b, a, y->GetX(), y->GetY());
            double ob = Orient2(x, y, b->GetX(), b->GetY()), oa = Orient2(x, y, a->GetX(), a->GetY());
            // A true crossing: x and y on opposite sides of the segment, and both its ends on
            // opposite sides of x-y. If the segment merely touches a point, no triangle qualifies
            // and the method gives up.
            if (((ox > 0 && oy < 0) || (ox < 0 && oy > 0)) && ((ob > 0 && oa < 0) || (ob < 0 && oa > 0))) {
                hit = t;
                break;
            }
        }
        if (!hit) return false;
        if (Flip(hit, k)) continue;
        // The quadrilateral is not convex. If a corner of the enclosure is involved, flipping its
        // edges away may clear the path for the next round.
        for (hvmshPoint2d* c : hit->m_corners)
            if (c->IsAuxiliary()) {
                FlipAround(c);
                break;
            }
    }
}

// Walks from a to b and puts a point wherever the segment crosses an edge, which also works where
// flips get stuck. Afterwards the passed points are merged back into a where possible; those that
// remain are returned in kept, in order from a to b.
bool hvmshTriangulation2d::EnforceByInsertion(hvmshPoint2d* a, hvmshPoint2d* b, PointList& kept) {
    kept.clear();
    std::vector<hvmshPoint2d*> passed;
    hvmshPoint2d* cur = a;
    for (int steps = 0; cur != b; ++steps) {
        if (steps > kInsertionSteps) return false;
        if (HasEdge(cur, b)) break;
        hvmshTriangle2d* hit = nullptr;
        int k = -1;
        double ox = 0.0, oy = 0.0;
        for (hvmshTriangle2d* t : cur->m_triangles) {
            k = t->IndexOf(cur);
            hvmshPoint2d* x = t->m_corners[(k + 1) % 3];
            hvmshPoint2d* y = t->m_corners[(k + 2) % 3];
            ox = Orient2(cur, x, b->GetX(), b->GetY());
            oy = Orient2(cur, y, b->GetX(), b->GetY());
            // In a counter-clockwise triangle the segment leaves between x and y when b is left of
            // cur-x and right of cur-y. Zero is allowed, as the segment may run exactly along one
            // of the two edges.
            if (ox >= 0.0 && oy <= 0.0) {
                hit = t;
                break;
            }
        }
        if (!hit) return false;
        hvmshPoint2d* x = hit->m_corners[(k + 1) % 3];
        hvmshPoint2d* y = hit->m_corners[(k + 2) % 3];
        hvmshPoint2d* next = nullptr;
        if (ox == 0.0) {
            next = x;
        } else if (oy == 0.0) {
            next = y;
        } else {
            double sx = Orient2(cur, b, x->GetX(), x->GetY()), sy = Orient2(cur, b, y->GetX(), y->GetY());
            // The distances of x and y from the line have opposite signs and give the crossing by
            // proportion: -1 and 3 give s = 0.25, a quarter of the way from x to y.
            double s = sx / (sx - sy);
            double qx = x->GetX() + s * (y->GetX() - x->GetX()), qy = x->GetY() + s * (y->GetY() - x->GetY());
            if (x->SameAs(qx, qy)) {
                next = x;
            } else if (y->SameAs(qx, qy)) {
                next = y;
            } else if (b->SameAs(qx, qy) || cur->SameAs(qx, qy)) {
                // The crossing is no new point: turn the edge ahead and look again.
                if (!Flip(hit, k)) return false;
                continue;
            } else {
                hvmshPoint2d* q = NewPoint(qx, qy);
                if (!SplitEdge(hit, k, q, false)) {
                    delete q;
                    return false;
                }
                // Only now does the mesh own the point. It needs its slot before EnforceBoundary
                // can build an edge key from it.
                AddToMesh(q);
                next = q;
            }
        }
        if (next != b) passed.push_back(next);
        cur = next;
    }
    // A point that cannot be merged stays on the segment, and so on the boundary.
    for (hvmshPoint2d* m : passed) {
        if (m->IsBoundary() || m->IsAuxiliary() || !MergeInto(m, a)) {
            m->m_boundary = 1;
            kept.push_back(m);
        }
    }
    return true;
}

// Removes m by pulling it along their common edge into a. The triangles on that edge collapse, the
// others at m take a as their corner. The checks come before any change, so false leaves the mesh
// as it was.
bool hvmshTriangulation2d::MergeInto(hvmshPoint2d* m, hvmshPoint2d* a) {
    if (m == a || !HasEdge(m, a)) return false;
    std::vector<hvmshTriangle2d*> both, others;
    for (hvmshTriangle2d* t : m->m_triangles)
        (t->HasCorner(a) ? both : others).push_back(t);
    // The merge must turn no triangle over.
    for (hvmshTriangle2d* t : others) {
        hvmshPoint2d* c[3] = {t->m_corners[0], t->m_corners[1], t->m_corners[2]};
        for (hvmshPoint2d*& p : c)
            if (p == m) p = a;
        if (!(hvmshSignedArea(*c[0], *c[1], *c[2]) > 0.0)) return false;
    }
    // For each collapsing triangle, the two neighbours across its remaining edges, which fall
    // together after the merge. They are noted now, because deleting the triangle clears the links
    // to it.
    std::vector<std::pair<hvmshTriangle2d*, hvmshTriangle2d*>> seams;
    for (hvmshTriangle2d* t : both)
        seams.emplace_back(t->m_neighbours[t->IndexOf(a)], t->m_neighbours[t->IndexOf(m)]);
    for (hvmshTriangle2d* t : both)
        DeleteTriangle(t, false);
    for (hvmshTriangle2d* t : std::vector<hvmshTriangle2d*>(m->m_triangles)) {
        hvmshPoint2d* c[3] = {t->m_corners[0], t->m_corners[1], t->m_corners[2]};
        for (hvmshPoint2d*& p : c)
            if (p == m) p = a;
        t->SetCorners(c[0], c[1], c[2]);
    }
    // Joined only after the corners were replaced, since LinkPair finds the shared edge by
    // comparing corners.
    for (auto& s : seams)
        LinkPair(s.first, s.second);
    DeletePoint(m);
    return true;
}

// ---- building ----

namespace {

// > 0 when d lies inside the circle through the counter-clockwise a, b, c.
double InCircle(const hvmshPoint2d* a, const hvmshPoint2d* b, const hvmshPoint2d* c, const hvmshPoint2d* d) {
    // Coordinates are taken relative to d, which shortens the determinant and preserves digits far
    // from the origin. For (1,0), (0,1), (-1,0) and d at the origin the result is 2, so d is
    // inside.
    double ax = a->GetX() - d->GetX(), ay = a->GetY() - d->GetY();
    double bx = b->GetX() - d->GetX(), by = b->GetY() - d->GetY();
    double cx = c->GetX() - d->GetX(), cy = c->GetY() - d->GetY();
    return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
           (cx * cx + cy * cy) * (ax * by - bx * ay);
}

} // namespace

// The smaller slot goes into the upper half, so both directions of an edge give the same key:
// slots 3 and 7 in either order yield 3 above and 7 below. Both points must be in the mesh, as the
// slot identifies them.
uint64_t hvmshTriangulation2d::EdgeKey(const hvmshPoint2d* a, const hvmshPoint2d* b) {
    uint64_t i = static_cast<uint32_t>(a->m_slot), j = static_cast<uint32_t>(b->m_slot);
    return i < j ? (i << 32) | j : (j << 32) | i;
}

// The recorded edges mark where RemoveOutside must stop spreading a region. They are cleared once
// the regions have been decided.
void hvmshTriangulation2d::Constrain(const hvmshPoint2d* a, const hvmshPoint2d* b) {
    m_constrained.insert(EdgeKey(a, b));
}

// Keeps the mesh Delaunay around a new point while the boundaries go in, never across a boundary edge: plain
// splitting leaves long slivers across the region, in which the holes' edges cannot be recovered.
void hvmshTriangulation2d::Legalize(hvmshPoint2d* p) {
    // Starts with the triangles around p and tests in each the edge opposite p, since those are
    // the edges a new point can make invalid.
    std::vector<hvmshTriangle2d*> stack(p->m_triangles);
    for (int guard = 0; !stack.empty() && guard < 1000000; ++guard) {
        hvmshTriangle2d* t = stack.back();
        stack.pop_back();
        int i = t->IndexOf(p);
        hvmshTriangle2d* nb = i >= 0 ? t->m_neighbours[i] : nullptr;
        if (!nb) continue;
        hvmshPoint2d* a = t->m_corners[(i + 1) % 3];
        hvmshPoint2d* b = t->m_corners[(i + 2) % 3];
        if (m_constrained.count(EdgeKey(a, b))) continue;
        hvmshPoint2d* d = nb->m_corners[OtherCorner(nb, a, b)];
        if (InCircle(p, a, b, d) > 0.0 && Flip(t, i, 0.0)) {
            // After the flip both triangles have p as a corner and face new outer edges, which
            // need the same test.
            stack.push_back(t);
            stack.push_back(nb);
        }
    }
}

namespace {

// Interleaves the bits, x in the even and y in the odd places, so points with close keys are
// mostly close in the plane. For x = 3 and y = 1 the key is 7.
uint64_t Morton(uint32_t x, uint32_t y) {
    auto spread = [](uint64_t v) {
        v &= 0xffffffffull;
        v = (v | (v << 16)) & 0x0000ffff0000ffffull;
        v = (v | (v << 8)) & 0x00ff00ff00ff00ffull;
        v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0full;
        v = (v | (v << 2)) & 0x3333333333333333ull;
        v = (v | (v << 1)) & 0x5555555555555555ull;
        return v;
    };
    return spread(x) | (spread(y) << 1);
}

} // namespace

// Every boundary point goes in first, in rounds of doubling size that are each sorted along a space-filling
// curve: a Delaunay insertion in boundary order along a straight side costs a flip cascade per point.
int hvmshTriangulation2d::InsertAll() {
    std::vector<hvmshPoint2d*> all(m_outer);
    for (const PointList& hole : m_holes)
        all.insert(all.end(), hole.begin(), hole.end());
    // A fixed seed makes the shuffle, and with it the mesh, repeatable for the same input.
    unsigned seed = 2654435761u;
    for (size_t i = all.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(all[i - 1], all[(seed >> 8) % i]);
    }
    // The floor avoids a division by zero when the box has no width or height; the fraction is
    // then 0.
    double w = std::max(m_box[2] - m_box[0], 1e-300), h = std::max(m_box[3] - m_box[1], 1e-300);
    std::vector<std::pair<uint64_t, hvmshPoint2d*>> keyed;
    keyed.reserve(all.size());
    for (hvmshPoint2d* p : all) {
        double fx = std::clamp((p->GetX() - m_box[0]) / w, 0.0, 1.0),
               fy = std::clamp((p->GetY() - m_box[1]) / h, 0.0, 1.0);
        keyed.emplace_back(Morton(static_cast<uint32_t>(fx * 65535.0), static_cast<uint32_t>(fy * 65535.0)),
                           p);
    }
    // The rounds hold 1, 2, 4, 8 and more points; ten points are split into 1, 2, 4 and 3. Sorting
    // happens within a round only, which preserves the random order between rounds.
    for (size_t begin = 0, size = 1; begin < keyed.size(); begin += size, size *= 2) {
        size_t end = std::min(keyed.size(), begin + size);
        std::sort(keyed.begin() + begin, keyed.begin() + end,
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (size_t i = 0; i < keyed.size(); ++i)
        all[i] = keyed[i].second;
    std::vector<hvmshPoint2d*> setAside;
    for (hvmshPoint2d* p : all) {
        // Along the curve the next point is usually near the last one, so the walk from m_last is
        // short.
        if (InsertPoint(p, false, m_last) == Inserted)
            Legalize(p);
        else
            setAside.push_back(p);
    }
    for (hvmshPoint2d* p : setAside)
        DeletePoint(p); // also leaves its boundary list
    return 0;
}

// Forces each edge of the loop into the mesh and records it as constrained. Flips keep the list as
// it is, while insertion may add points, which are woven into the list in order. The list is
// replaced only if every edge succeeds.
int hvmshTriangulation2d::EnforceBoundary(PointList& list, bool byFlips) {
    PointList result, kept;
    auto enforce = [&](hvmshPoint2d* a, hvmshPoint2d* b) {
        kept.clear();
        bool ok = byFlips ? EnforceByFlips(a, b) || EnforceByFlips(b, a) : EnforceByInsertion(a, b, kept);
        if (!ok) return false;
        // A segment divided by kept points is recorded piece by piece, from a over the kept points
        // to b, because the mesh has no single edge from a to b then.
        for (hvmshPoint2d* k : kept) {
            Constrain(a, k);
            a = k;
        }
        Constrain(a, b);
        return true;
    };
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        result.push_back(list[i]);
        // Two points share one edge, which must not be handled a second time as the closing edge;
        // a single point has none.
        if (n < 2 || (n == 2 && i == 1)) break;
        // The closing edge of the outer boundary runs from the first point to the last.
        bool closing = i + 1 == n;
        hvmshPoint2d* a = list[i];
        hvmshPoint2d* b = list[(i + 1) % n];
        if (!(closing && byFlips ? enforce(b, a) : enforce(a, b))) return hvpexNoValidGrid;
        result.insert(result.end(), kept.begin(), kept.end());
    }
    list = result;
    BoundariesChanged();
    return 0;
}

void hvmshTriangulation2d::RemoveOutside() {
    // A corner of the enclosure can hold thousands of triangles: taking them from the back of its own list
    // keeps each removal short. Corners left without triangles go afterwards.
    std::vector<hvmshPoint2d*> corners;
    for (hvmshPoint2d* p : m_points)
        if (p && p->IsAuxiliary()) corners.push_back(p);
    for (hvmshPoint2d* p : corners)
        while (!p->m_triangles.empty())
            DeleteTriangle(p->m_triangles.back(), false);
    for (size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i] && m_points[i]->m_triangles.empty()) DeletePoint(m_points[i]);
    // Only boundary edges separate inside from outside, so the triangles that meet across other edges form
    // regions that lie wholly inside or outside every boundary: one centroid test decides for each region.
    CompactTriangles();
    // After compacting, a triangle's slot equals its index, so region can be addressed through the
    // slot of a neighbour.
    const size_t n = m_triangles.size();
    std::vector<int> region(n, -1);
    std::vector<char> drop;
    std::vector<hvmshTriangle2d*> stack;
    for (size_t i = 0; i < n; ++i) {
        if (region[i] >= 0) continue;
        int id = static_cast<int>(drop.size());
        double x, y;
        m_triangles[i]->GetCentroid(x, y);
        bool outside = !InsideOuter(x, y);
        // A hole needs at least three points to enclose anything.
        for (int h = 0; h < GetHoleCount() && !outside; ++h)
            outside = m_holes[h].size() > 2 && InsideHole(h, x, y);
        drop.push_back(outside ? 1 : 0);
        region[i] = id;
        stack.assign(1, m_triangles[i]);
        while (!stack.empty()) {
            hvmshTriangle2d* t = stack.back();
            stack.pop_back();
            for (int k = 0; k < 3; ++k) {
                hvmshTriangle2d* nb = t->m_neighbours[k];
                if (!nb || region[nb->m_slot] >= 0) continue;
                // The constrained edge is the border between two regions, so the spread stops here
                // and the triangle beyond gets its own test.
                if (m_constrained.count(EdgeKey(t->m_corners[(k + 1) % 3], t->m_corners[(k + 2) % 3])))
                    continue;
                region[nb->m_slot] = id;
                stack.push_back(nb);
            }
        }
    }
    // Collected before deleting, since deletion sets entries of m_triangles to null. Corners go
    // along with their last triangle.
    std::vector<hvmshTriangle2d*> doomed;
    for (size_t i = 0; i < n; ++i)
        if (drop[region[i]]) doomed.push_back(m_triangles[i]);
    for (hvmshTriangle2d* t : doomed)
        DeleteTriangle(t, true);
}

// Surrounds the loops with a square, inserts their points, enforces the outer loop by flips and
// the holes by insertion, then removes the outside. The removal needs the constrained edges, so
// they are cleared after it.
int hvmshTriangulation2d::BuildMesh() {
    double cx = 0.5 * (m_box[0] + m_box[2]), cy = 0.5 * (m_box[1] + m_box[3]);
    // The square's half side equals the diagonal of the box: a box of 3 by 4 gets a square of 10
    // by 10. This leaves at least half a diagonal between the boundary and the square.
    double g = std::hypot(m_box[2] - m_box[0], m_box[3] - m_box[1]);
    if (!(g > 0.0)) g = 1.0;
    auto aux = [&](double x, double y) {
        hvmshPoint2d* p = NewPoint(x, y);
        p->m_auxiliary = 1;
        AddToMesh(p);
        return p;
    };
    hvmshPoint2d* tl = aux(cx - g, cy + g);
    hvmshPoint2d* tr = aux(cx + g, cy + g);
    hvmshPoint2d* bl = aux(cx - g, cy - g);
    hvmshPoint2d* br = aux(cx + g, cy - g);
    hvmshPoint2d* bottom = aux(cx, cy - g);
    hvmshPoint2d* right = aux(cx + g, cy);
    hvmshPoint2d* top = aux(cx, cy + g);
    hvmshPoint2d* left = aux(cx - g, cy);
    hvmshTriangle2d* six[6] = {NewTriangle(left, top, tl),    NewTriangle(left, bottom, top),
                               NewTriangle(left, bl, bottom), NewTriangle(top, bottom, right),
                               NewTriangle(top, right, tr),   NewTriangle(bottom, br, right)};
    LinkLocal(six, 6, nullptr, 0);
    if (int rc = InsertAll()) return rc;
    if (int rc = EnforceBoundary(m_outer, true)) return rc;
    for (PointList& hole : m_holes)
        if (int rc = EnforceBoundary(hole, false)) return rc;
    RemoveOutside();
    m_constrained.clear();
    CompactTriangles();
    return 0;
}

// Requires the boundaries to be set and replaces earlier triangles. Returns 0 on success, -1 with
// fewer than three outer points, or an error code, in which case the mesh has been emptied and the
// boundaries must be set again before another try.
int hvmshTriangulation2d::Triangulate(double f, double h0, int flag) {
    (void)flag;
    EmptyTriangles();
    // NaN makes comparisons false and would mislead the geometry tests further on, so coordinates
    // that are not finite are refused before any of them runs.
    for (const hvmshPoint2d* p : m_points)
        if (p && !(std::isfinite(p->GetX()) && std::isfinite(p->GetY()))) {
            EmptyMesh();
            return hvpexNoValidGrid;
        }
    if (m_outer.size() < 3) return -1;
    if (int rc = Prepare(f, h0)) {
        EmptyMesh();
        return rc;
    }
    bool holes = false;
    for (const PointList& hole : m_holes)
        holes = holes || !hole.empty();
    if (m_outer.size() < 3) return -1;
    if (m_outer.size() == 3 && !holes) {
        // A triangular region is its own mesh.
        NewTriangle(m_outer[0], m_outer[1], m_outer[2]);
        CompactTriangles();
        return 0;
    }
    if (int rc = BuildMesh()) {
        EmptyMesh();
        return rc;
    }
    return 0;
}

// Deletes the triangles but keeps the points and boundary lists for the next build. Deleting sets
// the array entry to null without moving the others, so the loop may run over the array itself.
void hvmshTriangulation2d::EmptyTriangles() {
    for (hvmshTriangle2d* t : m_triangles)
        if (t) DeleteTriangle(t, false);
    m_triangles.clear();
    m_liveValid = false;
}

// ---- containment ----

int hvmshTriangulation2d::IsInsidePolygon(const std::vector<hvmshPoint2d*>& polygon, double x,
                                          double y) const {
    // The far end lies beyond the bounding box in both directions and so outside any loop within
    // it. An odd number of crossings means that (x, y) is inside.
    const double p[2] = {x, y}, f[2] = {m_box[2] + 100.000023, m_box[3] + 100.000021};
    int count = 0;
    size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const double a[2] = {polygon[i]->GetX(), polygon[i]->GetY()};
        const double b[2] = {polygon[(i + 1) % n]->GetX(), polygon[(i + 1) % n]->GetY()};
        if (hvpexSegmentsIntersect2D(p, f, a, b, nullptr, nullptr)) ++count;
    }
    return count % 2;
}

int hvmshTriangulation2d::InsideOuter(double x, double y) const {
    // Built on the first query and kept until BoundariesChanged drops it, as many tests are made
    // against the same loop.
    if (!m_outerIndex) m_outerIndex = std::make_unique<RayIndex>(m_outer);
    return m_outerIndex->Crossings(x, y, m_box[2] + 100.000023, m_box[3] + 100.000021) % 2;
}

int hvmshTriangulation2d::InsideHole(int h, double x, double y) const {
    if (static_cast<int>(m_holeIndex.size()) < GetHoleCount()) m_holeIndex.resize(GetHoleCount());
    if (!m_holeIndex[h]) m_holeIndex[h] = std::make_unique<RayIndex>(m_holes[h]);
    return m_holeIndex[h]->Crossings(x, y, m_box[2] + 100.000023, m_box[3] + 100.000021) % 2;
}

// Inside the outer loop and in none of the holes. Loops of three points or fewer are passed over:
// such an outer loop contains nothing, such a hole excludes nothing. This also ends refinement
// when the front has shrunk to a triangle.
int hvmshTriangulation2d::IsInsideRegion(double x, double y) const {
    if (m_outer.size() <= 3 || !InsideOuter(x, y)) return 0;
    for (int h = 0; h < GetHoleCount(); ++h)
        if (m_holes[h].size() > 3 && InsideHole(h, x, y)) return 0;
    return 1;
}

// ---- refinement ----

bool hvmshTriangulation2d::RefineLayer() {
    const double rise = std::sqrt(3.0) / 2.0;
    int made = 0;
    auto makeFront = [&](const PointList& boundary, PointList& front) {
        front.clear();
        size_t n = boundary.size();
        if (n < 3) return;
        hvpexPointHash<hvmshPoint2d*> seen(kHashCell, true);
        for (size_t i = 0; i < n; ++i) {
            hvmshPoint2d* a = boundary[i];
            hvmshPoint2d* b = boundary[(i + 1) % n];
            double L = Dist(a, b);
            if (!(L > 0.0)) continue;
            // The mean size of the two ends, but at most 1.1 times the edge length, so that the
            // triangle on a short edge does not become too tall.
            double s = std::min(1.1 * L, 0.5 * (a->m_size + b->m_size));
            double nx = -(b->GetY() - a->GetY()) / L, ny = (b->GetX() - a->GetX()) / L;
            // The tip of a triangle over the middle of the edge, on its left side. The edge from
            // (0,0) to (2,0) with sizes of 2 gives (1, 1.73), an equilateral triangle.
            double x = 0.5 * (a->GetX() + b->GetX()) + rise * s * nx;
            double y = 0.5 * (a->GetY() + b->GetY()) + rise * s * ny;
            if (!IsInsideRegion(x, y)) continue;
            hvmshTriangle2d* t = Locate(x, y, a->m_triangles.empty() ? m_last : a->m_triangles.front());
            if (!t) continue;
            if (seen.Visit(x, y, 0.0, kSamePointTol, [&](hvmshPoint2d* q) { return q->SameAs(x, y) != 0; }))
                continue;
            hvmshPoint2d* c = NewPoint(x, y);
            c->m_size = s;
            front.push_back(c);
            // Filed with the triangle that contains it, so that thinning needs to compare
            // candidates only within a triangle and with its direct neighbours. The front list
            // remains the owner until insertion.
            t->m_candidates.push_back(c);
            seen.Insert(x, y, 0.0, c);
            ++made;
        }
    };
    makeFront(m_outer, m_outerFront);
    for (int h = 0; h < GetHoleCount(); ++h)
        makeFront(m_holes[h], m_holeFronts[h]);
    if (made == 0) return false;

    // Thinning: of two candidates closer than 0.7 of the larger size, the larger one goes.
    auto tooClose = [](const hvmshPoint2d* p, const hvmshPoint2d* q) {
        return std::hypot(p->GetX() - q->GetX(), p->GetY() - q->GetY()) <
               0.7 * std::max(p->m_size, q->m_size);
    };
    for (hvmshTriangle2d* t : m_triangles) {
        if (!t || t->m_candidates.empty()) continue;
        std::vector<hvmshPoint2d*>& own = t->m_candidates;
        // A size of -1 marks a discarded candidate; it stays in the front until insertFront
        // deletes it. Sizes of 1.0 and 1.2 at a distance of 0.8 are too close, as 0.7 times 1.2 is
        // 0.84, and the one with 1.2 goes.
        for (size_t i = 0; i < own.size(); ++i)
            for (size_t j = i + 1; j < own.size() && own[i]->m_size >= 0.0; ++j) {
                if (own[j]->m_size < 0.0 || !tooClose(own[i], own[j])) continue;
                (own[j]->m_size > own[i]->m_size ? own[j] : own[i])->m_size = -1.0;
            }
        for (hvmshTriangle2d* nb : t->m_neighbours) {
            if (!nb) continue;
            for (hvmshPoint2d* c : own) {
                if (c->m_size < 0.0) continue;
                for (hvmshPoint2d* d : nb->m_candidates) {
                    if (d->m_size < 0.0 || !tooClose(c, d)) continue;
                    (c->m_size > d->m_size ? c : d)->m_size = -1.0;
                    if (c->m_size < 0.0) break;
                }
            }
        }
    }
    // The lists must be empty before insertion starts, because insertFront deletes discarded
    // candidates and the triangles would keep pointers to them.
    for (hvmshTriangle2d* t : m_triangles)
        if (t) t->m_candidates.clear();

    int before = m_triangleCount;
    auto insertFront = [&](PointList& front) {
        PointList kept;
        for (hvmshPoint2d* c : front) {
            // Boundary edges are not split, which preserves the given outline and finished layers.
            // The kept points stay in front order, so they can serve as the next loop.
            if (c->m_size >= 0.0 && InsertPoint(c, true, m_last) == Inserted) {
                AddToMesh(c);
                kept.push_back(c);
            } else {
                delete c;
            }
        }
        front = kept;
    };
    insertFront(m_outerFront);
    for (PointList& front : m_holeFronts)
        insertFront(front);
    // Each insertion adds at least one triangle, so an unchanged count means that no candidate was
    // accepted and further layers would be futile.
    if (m_triangleCount <= before) return false;
    // The boundaries still describe the area before this layer, so the sweep covers the new points
    // but not the layers finished earlier.
    QualityPasses(true, kQualityPasses);
    return true;
}

// Sweeps over the triangles and flips edges that improve the largest angle, until a sweep changes
// nothing or maxPasses is reached. Returns the number of sweeps that made a flip. Flips neither
// create nor delete triangles, so slots and the inside array stay matched.
int hvmshTriangulation2d::QualityPasses(bool regionOnly, int maxPasses) {
    // Whether a centroid lies in the region changes only when its triangle is flipped, so it is kept per
    // triangle and tested again only then.
    std::vector<char> inside;
    auto test = [&](const hvmshTriangle2d* t) {
        double x, y;
        t->GetCentroid(x, y);
        return static_cast<char>(IsInsideRegion(x, y) ? 1 : 0);
    };
    if (regionOnly) {
        inside.resize(m_triangles.size());
        for (size_t i = 0; i < m_triangles.size(); ++i)
            if (m_triangles[i]) inside[i] = test(m_triangles[i]);
    }
    int passes = 0;
    for (; passes < maxPasses; ++passes) {
        bool any = false;
        for (size_t i = 0; i < m_triangles.size(); ++i) {
            hvmshTriangle2d* t = m_triangles[i];
            if (!t || (regionOnly && !inside[i])) continue;
            for (int k = 0; k < 3; ++k) {
                // Noted before the flip, which rewrites the neighbour links. Both triangles change
                // shape, so both centroids are tested again.
                hvmshTriangle2d* other = t->m_neighbours[k];
                if (!QualityFlip(t, k)) continue;
                any = true;
                if (regionOnly) {
                    inside[t->m_slot] = test(t);
                    inside[other->m_slot] = test(other);
                }
            }
        }
        if (!any) break;
    }
    return passes;
}

// Adds layers from the boundary inwards until no more points fit or the point limit is reached. It
// needs the triangles from Triangulate and does nothing without them. Afterwards m_outer and the
// hole lists hold the innermost fronts, no longer the original boundary, if any layer was added.
void hvmshTriangulation2d::Refine() {
    if (m_triangleCount == 0) return;
    while (m_pointCount < kMaxMeshPoints && RefineLayer()) {
        // The inserted fronts bound what is still to be filled.
        m_outer = m_outerFront;
        m_outerFront.clear();
        for (int h = 0; h < GetHoleCount(); ++h) {
            m_holes[h] = m_holeFronts[h];
            m_holeFronts[h].clear();
        }
        BoundariesChanged();
    }
    // One last sweep over the whole mesh, including seams between layers that the regional sweeps
    // treated separately.
    QualityPasses(false, 1);
    CompactTriangles();
    m_liveValid = false;
}
