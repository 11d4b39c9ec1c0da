#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "hvpexBox.h"
#include "hvpexCellIndex.h"
#include "hvpexDefaultInit.h"
#include "hvpexGrid.h"
#include "hvpexRayBvh.h"
#include "hvpexRayTriangles.h"
#include "hvpexRayWalk.h"

class hvpexCell;

// A cell coordinate (in cells) closer than this to a whole number lies on the boundary plane between two
// cells.
constexpr double kCellBoundaryTol = 1e-5;

// Grid type 0: equal cubic cells over the body's box, each listing the facets that overlap it. Rays walk
// the cells in order; a sphere is tested in the cells its surface samples meet.
class hvpexUniformGrid : public hvpexGrid {
public:
    static constexpr int kCellCap = 200000;
    // Cells holding more facets than this get a small tree of their own for rays.
    static constexpr int kTreeThreshold = 8;

    hvpexUniformGrid(hvpexLibBody* body, double cellSize);
    // Over an explicit box; used for the child grids of other cell grids.
    hvpexUniformGrid(const hvpexBox& box, double cellSize);
    ~hvpexUniformGrid() override;

    int GetType() override { return Uniform; }
    // The overlap tests run on all threads; the cells then take the facets in the given order.
    void InsertBatch(hvpexLibFacet* const* facets, int count) override;
    void Finalize(hvpexTraceHook trace) override;
    int IsValid() override;
    void Insert(hvpexLibFacet* facet) override;
    hvpexLibFacet* CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                           const hvpexOperationParams* params, double* squaredDistance,
                           hvpexLibFacet* exclude) override;
    int IsSphereFree(hvpexLibFacet* facet, const hvpexVec3& point, const hvpexVec3& centre,
                     double radius) override;
    double GetCellSize() override { return m_size; }
    void CollectCellsAt(const hvpexVec3& point, hvpexPtrArray* out) override;

    // The cell size that keeps the integer cell count of these extents within the cap.
    static double LimitCellSize(const double extent[3], double size, int cap);

    int GetCount(int axis) const { return m_n[axis]; }
    const hvpexVec3& GetOrigin() const { return m_origin; }
    hvpexCell* GetCell(int i, int j, int k) const;
    void GetCellBox(int i, int j, int k, hvpexBox* out) const;
    // Index ranges of the cells a box may touch (one cell more on each side, clamped).
    void CollectCellsInBox(const hvpexBox& box, int lo[3], int hi[3]) const;

    // Where the ray (parameter >= 0) enters the grid's box; 0 when it never meets the box.
    int BoxEntry(const hvpexVec3& origin, const hvpexVec3& direction, double* entry) const;
    void StartRayWalk(const hvpexVec3& origin, const hvpexVec3& direction, hvpexRayWalk* walk) const;
    // Advances to the next segment; 0 when the walk has left the grid.
    int StepRayWalk(hvpexRayWalk* walk) const;
    // 1 when the point at parameter m of the current segment (m = 0.5 (previous + next), the point formed
    // as origin + direction * m) is proven to be away from every boundary plane in the walk's own cell:
    // InnerCellAt would give 1 with that cell. 0 says nothing; the point then needs InnerCellAt.
    int MidCellIsWalkCell(const hvpexRayWalk& walk, double m) const;
    int NextPlaneIndex(int axis, double o, double d) const;
    // The axis's next boundary plane along the ray's direction.
    static void StepPlaneIndex(hvpexRayWalk* w, int axis);
    // Cells at a point (one to eight, by the boundary rule of CollectCellsAt) as linear indices.
    int CellsAt(const hvpexVec3& point, int out[8]) const;
    // CellsAt's first answer, inlined where a walk asks it once per cell: 1 with the one cell (and its
    // indices) of a point away from every boundary plane, 0 for a point outside the grid, -1 for a point
    // on a plane, whose cells only CellsAt lists.
    int InnerCellAt(const hvpexVec3& point, int* linear, int ijk[3]) const;

    // Shared with the other cell grids. Cell indices on one axis at grid coordinate f (0 when outside).
    static int AxisCellsAt(double f, int n, int out[2]) {
        if (!(f <= n + kCellBoundaryTol) || !(f >= -kCellBoundaryTol)) return 0;
        int i = static_cast<int>(f); // the integer part
        if (std::fabs(f - i) >= kCellBoundaryTol) {
            out[0] = std::min(i, n - 1);
            return 1;
        }
        // On a boundary plane: the cell below it, and the one above while that is inside.
        if (i == 0) {
            out[0] = 0;
            return 1;
        }
        out[0] = i - 1;
        if (i < n) {
            out[1] = i;
            return 2;
        }
        return 1;
    }
    // The triangle-box overlap of insertion.
    static int FacetOverlapsCell(const hvpexBox& facetBox, const hvpexBox& cell, const hvpexLibFacet* f);
    // The same once the boxes are known not to lie apart; inside: the facet's box lies wholly in the cell.
    static int FacetOverlapsNearCell(const hvpexBox& cell, bool inside, const hvpexLibFacet* f);

private:
    void Build(const hvpexBox& box, double cellSize);
    double PlaneParameter(int axis, const hvpexVec3& o, const hvpexVec3& d, int index) const;
    // StartRayWalk, always inlined in the cast: a walk whose address never leaves CastRay keeps much of its
    // state in registers.
    void StartWalk(const hvpexVec3& origin, const hvpexVec3& direction, hvpexRayWalk* w,
                   const double* inverse) const;
    static int NearestPlane(const hvpexRayWalk* walk);
    int Linear(int i, int j, int k) const { return (i * m_n[1] + j) * m_n[2] + k; }
    // Whether the finalized grid's cell lists a facet: one bit a cell, a small map that stays in cache.
    bool Occupied(int linear) const { return (m_occupied[linear >> 6] >> (linear & 63)) & 1; }
    void MapOccupiedCells();
    void CellBoxOf(int linear, hvpexBox* out) const;
    // The cell object at a linear index, made on first request: most cells of a shell stay empty and never
    // need one.
    hvpexCell* CellAt(int linear) const;
    hvpexCell* NewCell(int linear) const;
    class Cell;
    // Once finalized, the cells read their facets from the grid's per-cell lists instead of holding copies;
    // before facets are added again they are emptied, to be listed from the references when read.
    void ViewCellLists();
    void ClearCellLists();
    // Before Finalize the references are the cells' contents: the cells list the ones they do not hold yet
    // when someone reads them. A grid that is finalized at once never makes per-cell lists.
    void ListPendingRefs() const;
    // The ray tree of one crowded cell, built into the given pool (its root stored relative to that pool).
    // Linear indices of the cells the facet overlaps, in insertion order; then the insertion itself.
    void OverlappedCells(hvpexLibFacet* facet, std::vector<int>& out) const;
    void AddToCells(hvpexLibFacet* facet, const std::vector<int>& cells);
    // Remakes the reference list that Finalize released from its per-cell lists.
    void RestoreRefs();
    // The per-cell lists of insertion indices from the references, each cell's in their order.
    void SortRefsByCell();
    void BuildCellTree(int c, hvpexRayBvh& pool, std::vector<int32_t>& items, std::vector<hvpexBox>& boxes,
                       hvpexRayBvh::Scratch& scratch);
    struct Ray {
        hvpexVec3 o, d;
        double length;
        hvpexRayBvh::Ray slabs;
    };
    // The cell's box is passed where the caller has it.
    void NearestHitInCell(int linear, const Ray& ray, hvpexLibFacet* exclude, double* best, int* bestOrder,
                          hvpexLibFacet** bestFacet, const hvpexBox* cellBox = nullptr) const;

    // [i][j][k], k fastest; null until the cell gets a facet or is asked for.
    std::unique_ptr<std::atomic<hvpexCell*>[]> m_cells;
    size_t m_cellCount = 0;
    mutable std::mutex m_cellMutex;
    int m_n[3] = {0, 0, 0};
    int m_stride[3] = {0, 0, 0}; // of the linear index per cell along each axis
    double m_size = 0.0;
    hvpexVec3 m_origin;
    // How far (ray parameter times |direction|) a walk's mid point must be from its cell's faces to be
    // known to lie in that cell without dividing; 0 where the grid's magnitudes allow no such bound.
    double m_walkMargin = 0.0;
    std::vector<uint64_t> m_occupied;

    // Ray-test copies of the facets and each cell's facet indices (rebuilt by Finalize).
    hvpexRayTriangles m_triangles;
    // (cell, facet index) in insertion order within each cell; released by Finalize, which keeps the same
    // references per cell, and remade from those when facets come after it.
    struct CellRef {
        int32_t cell, index;
    };
    // One list per batch, in insertion order: a batch adds its own list and never moves the earlier ones,
    // which a single list grown batch by batch copied over and over.
    class RefList {
    public:
        size_t size() const { return m_size; }
        void push_back(const CellRef& r) {
            if (m_parts.empty()) m_parts.emplace_back();
            m_parts.back().push_back(r);
            ++m_size;
        }
        // A new part of n references, unset until the caller writes each.
        CellRef* AppendPart(size_t n) {
            m_parts.emplace_back();
            m_parts.back().resize(n);
            m_size += n;
            return m_parts.back().data();
        }
        void reserve(size_t n) {
            if (m_parts.empty()) m_parts.emplace_back();
            m_parts.back().reserve(m_parts.back().size() + n);
        }
        void clear() {
            m_parts.clear();
            m_size = 0;
        }
        // Frees every part, their pages handed back as hvpexFreeLargeList does.
        void Free();
        // fn(reference) for the references [begin, end) in order.
        template <class Fn> void ForRange(size_t begin, size_t end, Fn fn) const {
            size_t at = 0;
            for (const hvpexFillVector<CellRef>& part : m_parts) {
                const size_t partEnd = at + part.size();
                if (partEnd > begin && at < end) {
                    const CellRef* data = part.data();
                    for (size_t r = std::max(begin, at); r < std::min(end, partEnd); ++r)
                        fn(data[r - at]);
                }
                if (partEnd >= end) return;
                at = partEnd;
            }
        }

    private:
        std::vector<hvpexFillVector<CellRef>> m_parts;
        size_t m_size = 0;
    };
    RefList m_refs;
    int m_refsReleased = 0;
    mutable std::atomic<size_t> m_listedRefs{0}; // references in the cells' own lists, from the first
    mutable std::mutex m_listMutex;
    std::vector<int32_t> m_cellStart;
    hvpexFillVector<int32_t> m_cellFacets; // record positions
    // Crowded cells search their facets through a small tree each, nearest first.
    hvpexRayBvh m_cellTrees;
    std::vector<int32_t> m_cellRoot;
    int m_ready = 0;
};

// The walk's step runs once per cell a ray crosses: defined here so that it is inlined there.
inline double hvpexUniformGrid::PlaneParameter(int axis, const hvpexVec3& o, const hvpexVec3& d,
                                               int index) const {
    // Any non-zero component crosses planes: a ray that drifts slowly across one must still visit the cell
    // behind it.
    if (d[axis] == 0.0) return 1e9;
    return (m_origin[axis] + index * m_size - o[axis]) / d[axis];
}

// Asked for every cell a ray searches: inlined there.
inline void hvpexUniformGrid::GetCellBox(int i, int j, int k, hvpexBox* out) const {
    hvpexCellIndex{m_origin, m_size, m_n}.CellBox(i, j, k, out);
}

inline int hvpexUniformGrid::InnerCellAt(const hvpexVec3& p, int* linear, int ijk[3]) const {
    if (m_cellCount == 0) return 0;
    const double f[3] = {(p[0] - m_origin[0]) / m_size, (p[1] - m_origin[1]) / m_size,
                         (p[2] - m_origin[2]) / m_size};
    bool inner = true;
#pragma GCC unroll 3
    for (int a = 0; a < 3; ++a) {
        if (!(f[a] <= m_n[a] + kCellBoundaryTol) || !(f[a] >= -kCellBoundaryTol)) return 0;
        const int whole = static_cast<int>(f[a]);
        inner = inner && std::fabs(f[a] - whole) >= kCellBoundaryTol;
        ijk[a] = std::min(whole, m_n[a] - 1);
    }
    if (!inner) return -1;
    *linear = Linear(ijk[0], ijk[1], ijk[2]);
    return 1;
}

inline int hvpexUniformGrid::NearestPlane(const hvpexRayWalk* w) {
    // On equal parameters z goes before y before x.
    int best = 2;
    if (w->plane[1] < w->plane[best]) best = 1;
    if (w->plane[0] < w->plane[best]) best = 0;
    return best;
}

inline void hvpexUniformGrid::StepPlaneIndex(hvpexRayWalk* w, int axis) {
    w->index[axis] += w->direction[axis] > 0.0 ? 1 : -1;
}

inline int hvpexUniformGrid::StepRayWalk(hvpexRayWalk* w) const {
    const int a = w->axis;
    if (w->index[a] < 0 || w->index[a] > m_n[a] || w->direction[a] == 0.0) return 0;
    StepPlaneIndex(w, a);
    const int step = w->direction[a] > 0.0 ? 1 : -1;
    w->cell[a] += step;
    w->linear += step * m_stride[a];
    w->behind[a] = w->plane[a];
    // The very value PlaneParameter gives for the new index: it was formed from it a step ago.
    w->plane[a] = w->after[a];
    w->after[a] = PlaneParameter(a, w->origin, w->direction, w->index[a] + step);
    w->axis = NearestPlane(w);
    w->previous = w->next;
    w->next = w->plane[w->axis];
    return 1;
}

inline int hvpexUniformGrid::MidCellIsWalkCell(const hvpexRayWalk& w, double m) const {
    // Every test on every axis, without a branch between them: the answer is rarely 0.
    bool known = true;
#pragma GCC unroll 3
    for (int a = 0; a < 3; ++a)
        known = known & (static_cast<unsigned>(w.cell[a]) < static_cast<unsigned>(m_n[a])) &
                (m - w.behind[a] > w.margin[a]) & (w.plane[a] - m > w.margin[a]);
    return known ? 1 : 0;
}
