#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "hvpexBox.h"
#include "hvpexDefaultInit.h"
#include "hvpexVec3.h"

class hvpexLibFacet;

// Compact ray-test copies of a grid's facets, by insertion index. Cheap edge tests settle the points plainly
// outside or inside a triangle; the rest are decided by the facet's own test (plane hit beyond kRayStartTol,
// angle-sum point-in-triangle), so the answers are exactly those of the facets.
// The copies keep the geometry the grid was built on: query in the same units.
class hvpexRayTriangles {
public:
    // Facets by insertion index.
    int Add(hvpexLibFacet* facet);
    // Adds n insertion slots, unset until SetSlot sets each (once, before anything reads them), and returns
    // the first.
    int AddSlots(int n) {
        const int first = static_cast<int>(m_facets.size());
        m_facets.resize(m_facets.size() + static_cast<size_t>(n));
        m_built = 0;
        return first;
    }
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
    void ReleaseRecordIndex() { decltype(m_recordOf)().swap(m_recordOf); }

    // By record position:
    const hvpexLibFacet* RecordFacet(int rec) const { return RecordOwner(rec); }
    int RecordOrder(int rec) const { return m_records[rec].order; }
    double LongestEdge(int rec) const { return m_records[rec].longest; }
    hvpexLibFacet* RecordOwner(int rec) const { return m_facets[m_records[rec].order]; }
    void RecordBox(int rec, hvpexBox* out) const;
    // The number of the record's k-th corner among the distinct vertices, counted as the facets first name
    // them.
    int RecordCorner(int rec, int k) const { return m_records[rec].corner[k]; }
    // Squared distance to the record's facet along the ray when the hit beats (best, bestOrder): nearer,
    // or as near and inserted earlier; -1 otherwise. With a box, the hit point must also lie in it (kBoxSlack
    // slack).
    double Nearer(int rec, const hvpexVec3& o, const hvpexVec3& d, const hvpexBox* box, double best,
                  int bestOrder) const;
    // The same for the farthest hit: farther, or as far and inserted earlier.
    double Farther(int rec, const hvpexVec3& o, const hvpexVec3& d, double best, int bestOrder) const;

    // The facet's own test, read from the facet: squared distance or -1.
    static double ExactHit(const hvpexLibFacet* facet, const hvpexVec3& o, const hvpexVec3& d,
                           const hvpexBox* box);

private:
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

    hvpexFillVector<hvpexLibFacet*> m_facets;
    // Corner numbers by vertex id; false (nothing numbered) where the ids cannot tell the vertices apart.
    bool NumberCornersById(std::vector<int32_t>& numberOf);
    void NumberCornersByAddress(hvpexFillVector<int32_t>& cornerOf);

    hvpexFillVector<Record> m_records;
    std::vector<hvpexVec3> m_corners;
    hvpexFillVector<int32_t> m_recordOf;
    int m_built = 0;
};
