#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "hvpexBox.h"
#include "hvpexDefaultInit.h"
#include "hvpexGeometry.h"
#include "hvpexTolerances.h"
#include "hvpexVec3.h"

class hvpexLibFacet;

// Compact ray-test copies of a grid's facets, by insertion index. Cheap edge tests settle the points plainly
// outside or inside a triangle; the rest are decided by the facet's own test (plane hit beyond kRayStartTol,
// angle-sum point-in-triangle), so the answers are exactly those of the facets.
// The copies keep the geometry the grid was built on: query in the same units.
class hvpexRayTriangles {
public:
    // What Build reads of every facet before it makes the records: the bounds of their centroids and the
    // range of their vertices' ids. A caller that reads the facets anyway gathers it as they come.
    struct Summary {
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        int maxId = -1;
        bool negative = false; // some vertex id below 0
        void Add(const hvpexLibFacet* facet);
        // Minima, maxima and the flag: the same whatever the facets' order and grouping.
        void Join(const Summary& other);
    };
    // Facets by insertion index.
    int Add(hvpexLibFacet* facet);
    // Adds n insertion slots, unset until SetSlot sets each (once, before anything reads them), and returns
    // the first.
    int AddSlots(int n);
    // The same for slots whose facets the caller has summed up in `facets`: Build then reads them once
    // less.
    int AddSlots(int n, const Summary& facets);
    void SetSlot(int insertion, hvpexLibFacet* facet) { m_facets[insertion] = facet; }
    void Clear();
    // Makes the records of every facet added so far, in space-filling-curve order of their centroids so
    // that facets near each other are near in memory.
    void Build();
    int IsBuilt() const { return m_built; }
    int Count() const { return static_cast<int>(m_facets.size()); }
    hvpexLibFacet* Facet(int insertion) const { return m_facets[insertion]; }
    // Where a facet's record lies (valid after Build).
    int RecordOf(int insertion) const {
        assert(m_recordOf.size() == m_facets.size());
        return m_recordOf[insertion];
    }
    // Frees the table of RecordOf for an owner that has read all it needs of it; Build makes it again.
    void ReleaseRecordIndex();

    // By record position:
    const hvpexLibFacet* RecordFacet(int rec) const { return RecordOwner(rec); }
    int RecordOrder(int rec) const { return m_records[rec].order; }
    double LongestEdge(int rec) const { return m_records[rec].longest; }
    hvpexLibFacet* RecordOwner(int rec) const { return m_facets[m_records[rec].order]; }
    // A hint that the record is read soon; changes nothing.
    void Prefetch(int rec) const { __builtin_prefetch(&m_records[rec]); }
    // The same for the record's corners, once the record itself is in.
    void PrefetchCorners(int rec) const {
        const Record& r = m_records[rec];
        for (int k = 0; k < 3; ++k)
            __builtin_prefetch(&m_corners[r.corner[k]]);
    }
    void RecordBox(int rec, hvpexBox* out) const;
    // The number of the record's k-th corner among the distinct vertices, counted as the facets first name
    // them.
    int RecordCorner(int rec, int k) const { return m_records[rec].corner[k]; }
    // Squared distance to the record's facet along the ray when the hit beats (best, bestOrder): nearer,
    // or as near and inserted earlier; -1 otherwise. With a box, the hit point must also lie in it (kBoxSlack
    // slack).
    double Nearer(int rec, const hvpexVec3& o, const hvpexVec3& d, const hvpexBox* box, double best,
                  int bestOrder) const;
    // A box's bounds widened as hvpexPointInBox widens them, formed once for the many tests of one cell.
    struct Window {
        double lo[3], hi[3];
        explicit Window(const hvpexBox& box) {
            for (int a = 0; a < 3; ++a) {
                lo[a] = box.Min(a) - kSamePointTol;
                hi[a] = box.Max(a) + kSamePointTol;
            }
        }
        // hvpexPointInBox's answer.
        bool Holds(const hvpexVec3& p) const {
            return lo[0] < p.x && p.x < hi[0] && lo[1] < p.y && p.y < hi[1] && lo[2] < p.z && p.z < hi[2];
        }
    };
    // Nearer with the hit point in the window.
    double Nearer(int rec, const hvpexVec3& o, const hvpexVec3& d, const Window& window, double best,
                  int bestOrder) const;
    // The same for the farthest hit: farther, or as far and inserted earlier.
    double Farther(int rec, const hvpexVec3& o, const hvpexVec3& d, double best, int bestOrder) const;

    // The facet's own test, read from the facet: squared distance or -1.
    static double ExactHit(const hvpexLibFacet* facet, const hvpexVec3& o, const hvpexVec3& d,
                           const hvpexBox* box);

private:
    // n slots more, left for the caller to fill; the first of them.
    int GrowSlots(int n);
    // The facet's test reads its corners from the copies here, bit for bit what the facet's vertices hold, so
    // a ray touches nothing but this record and three corners until it has its answer. Corners shared by
    // facets are held once.
    struct Record {
        double n[3];
        double w; // n . a, as the facet's plane test forms it
        // Allowed undershoot of the edge tests: 0.01 x longest edge (and a little) x |N| x longest, |N|
        // left out where the edges are measured against the unit normal; NaN where only the facet's own
        // test can decide (a degenerate or huge triangle).
        double reach;
        int32_t corner[3]; // in m_corners
        int32_t order;     // insertion index: ties go to the earlier facet
        float longest;
        // The facet's normal is the winding's own, normalised: the edge tests use it and need not form N.
        int32_t unitNormal;
    };
    static_assert(sizeof(Record) == 64, "a record fills one cache line");
    // Plane parameter and squared distance as the facet's test computes them; false on no plane hit.
    static bool PlaneHit(const Record& r, const hvpexVec3& o, const hvpexVec3& d, double* t, double* sq);
    // 0 the facet's test refuses the point, 2 it accepts it, 1 it must be asked.
    int Classify(const Record& r, const hvpexVec3& p) const;
    bool Inside(const Record& r, const hvpexVec3& p) const;
    template <class InBox>
    double NearerIn(int rec, const hvpexVec3& o, const hvpexVec3& d, InBox inBox, double best,
                    int bestOrder) const;

    hvpexFillVector<hvpexLibFacet*> m_facets;
    // The summary of every facet, from the facets themselves.
    Summary Summarize() const;
    // Corner numbers by vertex id; false (nothing numbered) where the ids cannot tell the vertices apart.
    bool NumberCornersById(const Summary& facets, hvpexFillVector<int32_t>& numberOf);
    void NumberCornersByAddress(hvpexFillVector<int32_t>& cornerOf);

    hvpexFillVector<Record> m_records;
    std::vector<hvpexVec3> m_corners;
    hvpexFillVector<int32_t> m_recordOf;
    // Of every facet added, while each came with its summary.
    Summary m_summary;
    bool m_summaryKnown = true;
    int m_built = 0;
};

// The tests run for every facet a ray meets: defined here so that the grids inline them.
inline bool hvpexRayTriangles::PlaneHit(const Record& r, const hvpexVec3& o, const hvpexVec3& d, double* t,
                                        double* sq) {
    double nd = r.n[0] * d.x + r.n[1] * d.y + r.n[2] * d.z;
    if (std::fabs(nd) < kZeroTol) return false;
    double no = r.n[0] * o.x + r.n[1] * o.y + r.n[2] * o.z;
    double tt = -(no - r.w) / nd;
    if (tt <= kRayStartTol) return false;
    hvpexVec3 td = d * tt;
    *t = tt;
    *sq = td.x * td.x + td.y * td.y + td.z * td.z;
    return true;
}

inline int hvpexRayTriangles::Classify(const Record& r, const hvpexVec3& p) const {
    if (std::isnan(r.reach)) return 1;
    // Edge functions against the winding's own normal N: each is |N| x |edge| x the distance inside that
    // edge (|edge| x the distance against the unit normal). Clearly outside: the angle-sum test refuses it
    // too. Clearly inside (by a hundredth of the longest edge from every edge, so far from the corners): its
    // angles sum to 2 pi to rounding, and it accepts. Only what lies between needs that test itself.
    const hvpexVec3 &A = m_corners[r.corner[0]], &B = m_corners[r.corner[1]], &C = m_corners[r.corner[2]];
    double winding[3];
    const double* N = r.n;
    if (!r.unitNormal) {
        const double e1[3] = {B.x - A.x, B.y - A.y, B.z - A.z};
        const double e2[3] = {C.x - A.x, C.y - A.y, C.z - A.z};
        winding[0] = e1[1] * e2[2] - e1[2] * e2[1];
        winding[1] = e1[2] * e2[0] - e1[0] * e2[2];
        winding[2] = e1[0] * e2[1] - e1[1] * e2[0];
        N = winding;
    }
    auto edge = [&](const hvpexVec3& v, const hvpexVec3& w) {
        double e[3] = {w.x - v.x, w.y - v.y, w.z - v.z};
        double q[3] = {p.x - v.x, p.y - v.y, p.z - v.z};
        double c0 = e[1] * q[2] - e[2] * q[1], c1 = e[2] * q[0] - e[0] * q[2], c2 = e[0] * q[1] - e[1] * q[0];
        return N[0] * c0 + N[1] * c1 + N[2] * c2;
    };
    double ea = edge(A, B);
    if (ea < -r.reach) return 0;
    double eb = edge(B, C);
    if (eb < -r.reach) return 0;
    double ec = edge(C, A);
    if (ec < -r.reach) return 0;
    return ea > r.reach && eb > r.reach && ec > r.reach ? 2 : 1;
}

inline bool hvpexRayTriangles::Inside(const Record& r, const hvpexVec3& p) const {
    int c = Classify(r, p);
    if (c != 1) return c == 2;
    return hvpexPointInTriangle(p, m_corners[r.corner[0]], m_corners[r.corner[1]], m_corners[r.corner[2]]) !=
           0;
}

template <class InBox>
[[gnu::always_inline]] inline double hvpexRayTriangles::NearerIn(int rec, const hvpexVec3& o,
                                                                 const hvpexVec3& d, InBox inBox, double best,
                                                                 int bestOrder) const {
    const Record& r = m_records[rec];
    double t, sq;
    if (!PlaneHit(r, o, d, &t, &sq)) return -1.0;
    if (sq > best || (sq == best && (bestOrder < 0 || r.order >= bestOrder))) return -1.0;
    hvpexVec3 p = o + d * t;
    if (!inBox(p)) return -1.0;
    return Inside(r, p) ? sq : -1.0;
}

[[gnu::always_inline]] inline double hvpexRayTriangles::Nearer(int rec, const hvpexVec3& o,
                                                               const hvpexVec3& d, const hvpexBox* box,
                                                               double best, int bestOrder) const {
    return NearerIn(
        rec, o, d, [box](const hvpexVec3& p) { return !box || hvpexPointInBox(p, *box); }, best, bestOrder);
}

[[gnu::always_inline]] inline double hvpexRayTriangles::Nearer(int rec, const hvpexVec3& o,
                                                               const hvpexVec3& d, const Window& window,
                                                               double best, int bestOrder) const {
    return NearerIn(
        rec, o, d, [&window](const hvpexVec3& p) { return window.Holds(p); }, best, bestOrder);
}
