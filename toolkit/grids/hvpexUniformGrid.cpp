#include "hvpexUniformGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <omp.h>

#include "hvpexThreads.h"

#include "hvpexCell.h"
#include "hvpexCellIndex.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLargeBuffer.h"
#include "hvpexLibVertex.h"
#include "hvpexPtrArray.h"
#include "hvpexTolerances.h"

namespace {

// How many items ahead of the one whose box a cell tree's build forms its record's corners are fetched.
constexpr int kBoxFetchAhead = 8;

double CellProduct(const double extent[3], double s) {
    return std::ceil(extent[0] / s) * std::ceil(extent[1] / s) * std::ceil(extent[2] / s);
}

// Bounds of the walk's own-cell proof (see StartRayWalk): every coordinate it meets, over the grid's box
// and a cell or two beyond, within kWalkMagnitude cells of size, and every quantity far from overflow.
constexpr double kWalkMagnitude = 1e9;
constexpr double kWalkRange = 1e150;
// The mid point's distance from a face the proof asks for, in cells: the boundary rule's tolerance, and
// as much again for the rounding, which stays below 16 u kWalkMagnitude cells (u = 2^-53; about 1.8e-6).
constexpr double kWalkMarginCells = 2.0 * kCellBoundaryTol;
static_assert(16.0 * 1.2e-16 * kWalkMagnitude < kWalkMarginCells - kCellBoundaryTol,
              "the rounding of a walk's mid point must stay within the margin above the tolerance");

double WalkMargin(const hvpexVec3& origin, double size, const int n[3]) {
    double reach = 0.0;
    for (int a = 0; a < 3; ++a)
        reach = std::max({reach, std::fabs(origin[a] - 2 * size), std::fabs(origin[a] + (n[a] + 2) * size)});
    if (!(size >= 1.0 / kWalkRange) || !(reach <= kWalkRange) || !(reach <= kWalkMagnitude * size))
        return 0.0;
    return kWalkMarginCells * size;
}

} // namespace

// A cell whose list, while the grid is finalized, is the grid's own list of the cell (same facets, same
// order), so that the facets are not listed twice through the analysis.
class hvpexUniformGrid::Cell : public hvpexCell {
public:
    using hvpexCell::hvpexCell;

    void Add(hvpexLibFacet* facet) override {
        Own();
        hvpexCell::Add(facet);
    }
    int GetCount() override {
        if (!m_view) return hvpexCell::GetCount();
        const int linear = m_view->Linear(i, j, k);
        return m_view->m_cellStart[linear + 1] - m_view->m_cellStart[linear];
    }
    hvpexLibFacet* GetAt(int n) override {
        if (!m_view) return hvpexCell::GetAt(n);
        if (n < 0 || n >= GetCount()) return nullptr;
        return m_view->m_triangles.RecordOwner(
            m_view->m_cellFacets[m_view->m_cellStart[m_view->Linear(i, j, k)] + n]);
    }
    void Clear() override {
        m_view = nullptr;
        hvpexCell::Clear();
    }
    int IsEmpty() override { return GetCount() == 0; }

    void View(const hvpexUniformGrid* grid) {
        hvpexCell::Clear();
        m_view = grid;
    }
    void Own() {
        if (!m_view) return;
        const int n = GetCount();
        std::vector<hvpexLibFacet*> list(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            list[r] = GetAt(r);
        m_view = nullptr;
        for (hvpexLibFacet* f : list)
            hvpexCell::Add(f);
    }

private:
    // The grid whose list this cell reads; null while the cell holds its own (one pointer keeps the cell in
    // the malloc chunk of a plain one).
    const hvpexUniformGrid* m_view = nullptr;
};

int hvpexUniformGrid::FacetOverlapsCell(const hvpexBox& facetBox, const hvpexBox& cell,
                                        const hvpexLibFacet* f) {
    // Boxes clearly apart or clearly nested give the triangle-box test's answer without it.
    return hvpexCellIndex::NearAndOverlaps(facetBox, cell, kApartTol, [f](const hvpexBox& cb, bool inside) {
        return FacetOverlapsNearCell(cb, inside, f);
    });
}

int hvpexUniformGrid::FacetOverlapsNearCell(const hvpexBox& cell, bool inside, const hvpexLibFacet* f) {
    if (inside) return 1;
    // A corner inside the cell: they overlap.
    for (int k = 0; k < 3; ++k) {
        const hvpexVec3& v = f->GetVertex(k)->Position();
        bool in = true;
        for (int a = 0; a < 3 && in; ++a)
            in = v[a] > cell.Min(a) + kInsideTol && v[a] < cell.Max(a) - kInsideTol;
        if (in) return 1;
    }
    return hvpexTriangleBoxOverlap(cell, f->GetVertex(0)->Position(), f->GetVertex(1)->Position(),
                                   f->GetVertex(2)->Position());
}

hvpexUniformGrid::hvpexUniformGrid(hvpexLibBody* body, double cellSize) {
    if (!body || !(cellSize > 0.0)) return;
    hvpexBox box;
    body->GetBoundingBox(box);
    Build(box, cellSize);
}

hvpexUniformGrid::hvpexUniformGrid(const hvpexBox& box, double cellSize) {
    if (!(cellSize > 0.0)) return;
    Build(box, cellSize);
}

hvpexUniformGrid::~hvpexUniformGrid() {
    for (size_t c = 0; c < m_cellCount; ++c)
        delete m_cells[c].load(std::memory_order_relaxed);
}

hvpexCell* hvpexUniformGrid::CellAt(int linear) const {
    hvpexCell* cell = m_cells[linear].load(std::memory_order_acquire);
    if (cell) return cell;
    // Sphere tests ask from many threads at once.
    std::lock_guard<std::mutex> lock(m_cellMutex);
    cell = m_cells[linear].load(std::memory_order_relaxed);
    if (!cell) {
        cell = NewCell(linear);
        m_cells[linear].store(cell, std::memory_order_release);
    }
    return cell;
}

hvpexCell* hvpexUniformGrid::NewCell(int linear) const {
    int k = linear % m_n[2];
    int j = (linear / m_n[2]) % m_n[1];
    int i = linear / (m_n[2] * m_n[1]);
    Cell* cell = new Cell(i, j, k);
    if (m_refsReleased) cell->View(this); // a finalized grid's lists are its own
    return cell;
}

void hvpexUniformGrid::ListPendingRefs() const {
    if (m_refsReleased || m_listedRefs.load(std::memory_order_acquire) == m_refs.size()) return;
    // Asked from many threads at once by sphere tests; the first lists, the others wait for it.
    std::lock_guard<std::mutex> lock(m_listMutex);
    const size_t from = m_listedRefs.load(std::memory_order_relaxed);
    if (from == m_refs.size()) return;
    const int threads = hvpexThreadCountFor(static_cast<long long>(m_refs.size() - from));
    // Every thread appends to the cells of its own slice of the grid, reading the references in order.
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num(), nt = omp_get_num_threads();
        const long long lo = static_cast<long long>(m_cellCount) * t / nt;
        const long long hi = static_cast<long long>(m_cellCount) * (t + 1) / nt;
        m_refs.ForRange(from, m_refs.size(), [&](const CellRef& r) {
            if (r.cell >= lo && r.cell < hi) CellAt(r.cell)->Add(m_triangles.Facet(r.index));
        });
    }
    m_listedRefs.store(m_refs.size(), std::memory_order_release);
}

void hvpexUniformGrid::RefList::Free() {
    for (hvpexFillVector<CellRef>& part : m_parts)
        hvpexFreeLargeList(part);
    clear();
}

void hvpexUniformGrid::ViewCellLists() {
    const long long cells = static_cast<long long>(m_cellCount);
    // Each cell gives back its own list's room: on all threads.
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(cells))
    for (long long c = 0; c < cells; ++c)
        if (hvpexCell* cell = m_cells[c].load(std::memory_order_relaxed))
            static_cast<Cell*>(cell)->View(this);
}

void hvpexUniformGrid::ClearCellLists() {
    for (size_t c = 0; c < m_cellCount; ++c)
        if (hvpexCell* cell = m_cells[c].load(std::memory_order_relaxed)) cell->Clear();
    m_listedRefs.store(0, std::memory_order_relaxed);
}

double hvpexUniformGrid::LimitCellSize(const double extent[3], double size, int cap) {
    double s = size;
    if ((extent[0] / s) * (extent[1] / s) * (extent[2] / s) > cap)
        s = std::cbrt(extent[0] * extent[1] * extent[2] / cap);
    if (!(CellProduct(extent, s) > cap)) return s;
    // Rounding each count up can still pass the cap (a plate thinner than a cell counts one layer): take
    // the smallest size whose whole cell count fits.
    double lo = s, hi = std::max({extent[0], extent[1], extent[2]});
    if (!(CellProduct(extent, hi) <= cap)) return hi;
    for (int it = 0; it < 200 && hi - lo > 1e-13 * hi; ++it) {
        double mid = 0.5 * (lo + hi);
        if (CellProduct(extent, mid) > cap)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

void hvpexUniformGrid::Build(const hvpexBox& box, double cellSize) {
    double extent[3] = {box.Extent(0), box.Extent(1), box.Extent(2)};
    for (double e : extent)
        if (!std::isfinite(e) || e < 0.0) return;
    double s = LimitCellSize(extent, cellSize, kCellCap);
    if (!(s > 0.0) || !std::isfinite(s)) return;
    for (int a = 0; a < 3; ++a)
        m_n[a] = static_cast<int>(std::ceil(extent[a] / s));
    m_size = s;
    m_origin = hvpexVec3(box.Min(0), box.Min(1), box.Min(2));
    if (m_n[0] <= 0 || m_n[1] <= 0 || m_n[2] <= 0) {
        m_n[0] = std::max(m_n[0], 0);
        m_n[1] = std::max(m_n[1], 0);
        m_n[2] = std::max(m_n[2], 0);
        return; // flat along an axis: no cells, an invalid grid
    }
    m_stride[0] = m_n[1] * m_n[2];
    m_stride[1] = m_n[2];
    m_stride[2] = 1;
    m_walkMargin = WalkMargin(m_origin, m_size, m_n);
    m_cellCount = static_cast<size_t>(m_n[0]) * m_n[1] * m_n[2];
    m_cells = std::make_unique<std::atomic<hvpexCell*>[]>(m_cellCount);
    for (size_t c = 0; c < m_cellCount; ++c)
        m_cells[c].store(nullptr, std::memory_order_relaxed);
}

int hvpexUniformGrid::IsValid() {
    return m_cellCount > 0 && m_n[0] > 0 && m_n[1] > 0 && m_n[2] > 0 && m_size > 0.0;
}

hvpexCell* hvpexUniformGrid::GetCell(int i, int j, int k) const {
    if (i < 0 || j < 0 || k < 0 || i >= m_n[0] || j >= m_n[1] || k >= m_n[2] || m_cellCount == 0)
        return nullptr;
    ListPendingRefs();
    return CellAt(Linear(i, j, k));
}

void hvpexUniformGrid::CellBoxOf(int linear, hvpexBox* out) const {
    int k = linear % m_n[2];
    int j = (linear / m_n[2]) % m_n[1];
    int i = linear / (m_n[2] * m_n[1]);
    GetCellBox(i, j, k, out);
}

void hvpexUniformGrid::CollectCellsInBox(const hvpexBox& box, int lo[3], int hi[3]) const {
    hvpexCellIndex{m_origin, m_size, m_n}.RangeOfBox(box, lo, hi);
}

void hvpexUniformGrid::OverlappedCells(hvpexLibFacet* facet, std::vector<int>& out) const {
    hvpexBox fb;
    facet->GetBoundingBox(fb);
    hvpexCellIndex{m_origin, m_size, m_n}.ForEachNearCell(
        fb, kApartTol,
        [facet](const hvpexBox& cb, bool inside) { return FacetOverlapsNearCell(cb, inside, facet); },
        [&](int i, int j, int k) { out.push_back(Linear(i, j, k)); });
}

void hvpexUniformGrid::AddToCells(hvpexLibFacet* facet, const std::vector<int>& cells) {
    if (cells.empty()) return;
    if (m_refsReleased) RestoreRefs();
    int index = m_triangles.Add(facet);
    for (int linear : cells)
        m_refs.push_back({linear, index});
}

void hvpexUniformGrid::RestoreRefs() {
    // The cells leave the lists below and take their facets from the references again when read.
    ClearCellLists();
    // Cell by cell keeps each cell's order, all that Finalize's stable sort by cell reads.
    m_refs.clear();
    m_refs.reserve(m_cellFacets.size());
    for (size_t c = 0; c < m_cellCount; ++c)
        for (int r = m_cellStart[c]; r < m_cellStart[c + 1]; ++r)
            m_refs.push_back({static_cast<int32_t>(c), m_triangles.RecordOrder(m_cellFacets[r])});
    m_refsReleased = 0;
}

void hvpexUniformGrid::Insert(hvpexLibFacet* facet) {
    if (!facet || !IsValid()) return;
    std::vector<int> cells;
    OverlappedCells(facet, cells);
    AddToCells(facet, cells);
    m_ready = 0;
}

void hvpexUniformGrid::InsertBatch(hvpexLibFacet* const* facets, int count) {
    if (!IsValid() || count <= 0) return;
    const int threads = hvpexThreadCountFor(count);
    // Overlapping cells of each facet, found in parallel into one flat list per block of facets (a list
    // per facet cost more than the cells themselves), then appended in exactly the order that inserting
    // one facet after the other gives.
    // Blocks small enough that every thread takes several even from a batch of a progress report's size
    // (a thread left with the last of too few blocks held the others), large enough to stay cheap.
    const int block = std::clamp(count / (8 * threads), 256, 4096);
    const int blocks = (count + block - 1) / block;
    // A cache line each: the threads grow the lists of neighbouring blocks at once.
    struct alignas(64) Block {
        std::vector<int> cells;
        std::vector<int> start; // of each facet's cells in `cells`, one more at the end
        int kept = 0;           // facets that overlap a cell
        // Of the kept facets, read here while they are in cache.
        hvpexRayTriangles::Summary summary;
    };
    std::vector<Block> found(static_cast<size_t>(blocks));
#pragma omp parallel num_threads(threads)
    {
        std::vector<int> one;
#pragma omp for schedule(dynamic, 1)
        for (int b = 0; b < blocks; ++b) {
            Block& blk = found[b];
            const int first = b * block, last = std::min(count, first + block);
            blk.start.reserve(static_cast<size_t>(last - first) + 1);
            for (int n = first; n < last; ++n) {
                blk.start.push_back(static_cast<int>(blk.cells.size()));
                if (!facets[n]) continue;
                one.clear();
                OverlappedCells(facets[n], one);
                blk.cells.insert(blk.cells.end(), one.begin(), one.end());
                if (one.empty()) continue;
                ++blk.kept;
                blk.summary.Add(facets[n]);
            }
            blk.start.push_back(static_cast<int>(blk.cells.size()));
        }
    }
    // Insertion indices and the references, in facet order: each block's first ones from the counts of the
    // blocks before it, then every block filled on its own.
    std::vector<size_t> refBase(static_cast<size_t>(blocks) + 1, 0);
    std::vector<int> indexBase(static_cast<size_t>(blocks) + 1, 0);
    hvpexRayTriangles::Summary summary;
    for (int b = 0; b < blocks; ++b) {
        refBase[b + 1] = refBase[b] + found[b].cells.size();
        indexBase[b + 1] = indexBase[b] + found[b].kept;
        summary.Join(found[b].summary);
    }
    if (refBase[blocks] == 0) return;
    if (m_refsReleased) RestoreRefs();
    // The batch's references in a list of their own, every place written below.
    CellRef* const added = m_refs.AppendPart(refBase[blocks]);
    const int firstIndex = m_triangles.AddSlots(indexBase[blocks], summary);
    // Taken in stretches of the new references, each the blocks whose references start in one page
    // table's range, so that no two threads fault in pages of one range at once.
    const hvpexPageStretches stretches(added, sizeof(CellRef), static_cast<long long>(refBase[blocks]),
                                       2LL * threads);
    auto firstBlock = [&](long long ref) {
        return static_cast<int>(
            std::lower_bound(refBase.begin(), refBase.begin() + blocks, static_cast<size_t>(ref)) -
            refBase.begin());
    };
    hvpexPageStretchesParallel(stretches, threads, [&](long long begin, long long end) {
        for (int b = firstBlock(begin); b < firstBlock(end);
             ++b) { // a block without references writes nothing
            const Block& blk = found[b];
            size_t ref = refBase[b];
            int index = firstIndex + indexBase[b];
            for (int n = b * block, local = 0; n < std::min(count, (b + 1) * block); ++n, ++local) {
                const int from = blk.start[local], to = blk.start[local + 1];
                if (from == to) continue;
                m_triangles.SetSlot(index, facets[n]);
                for (int r = from; r < to; ++r)
                    added[ref++] = {blk.cells[r], index};
                ++index;
            }
        }
    });
    // The cells' own lists are made from the references only when a cell is read before Finalize, which
    // makes per-cell lists of its own (ListPendingRefs).
    m_ready = 0;
}

void hvpexUniformGrid::SortRefsByCell() {
    const size_t cells = m_cellCount;
    const long long refs = static_cast<long long>(m_refs.size());
    m_cellStart.assign(cells + 1, 0);
    if (m_cellFacets.capacity() < static_cast<size_t>(refs)) {
        // Fresh room, written all over from every thread below: its pages first touched range by range.
        hvpexFillVector<int32_t>().swap(m_cellFacets);
        m_cellFacets.reserve(static_cast<size_t>(refs));
        hvpexTouchPages(m_cellFacets.data(), static_cast<size_t>(refs) * sizeof(int32_t));
    }
    m_cellFacets.resize(static_cast<size_t>(refs)); // every place written below
    const int threads = hvpexThreadCountFor(refs);
    if (threads <= 1) {
        m_refs.ForRange(0, m_refs.size(), [&](const CellRef& r) { ++m_cellStart[r.cell + 1]; });
        for (size_t c = 0; c < cells; ++c)
            m_cellStart[c + 1] += m_cellStart[c];
        std::vector<int32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
        m_refs.ForRange(0, m_refs.size(), [&](const CellRef& r) { m_cellFacets[fill[r.cell]++] = r.index; });
        return;
    }
    // A stable counting sort: every thread counts its own stretch of the references per cell, and later
    // places them, after the earlier stretches' references of the same cell.
    const long long n = static_cast<long long>(cells);
    hvpexFillVector<int32_t> at(static_cast<size_t>(threads) * cells);
    auto stretch = [&](int t) { return refs * t / threads; };
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num();
        int32_t* mine = at.data() + static_cast<size_t>(t) * cells;
        std::fill(mine, mine + cells, 0);
        m_refs.ForRange(stretch(t), stretch(t + 1), [&](const CellRef& r) { ++mine[r.cell]; });
#pragma omp barrier
#pragma omp for schedule(static)
        for (long long c = 0; c < n; ++c) {
            int32_t sum = 0;
            for (int k = 0; k < threads; ++k)
                sum += at[static_cast<size_t>(k) * cells + c];
            m_cellStart[c + 1] = sum;
        }
#pragma omp single
        for (size_t c = 0; c < cells; ++c)
            m_cellStart[c + 1] += m_cellStart[c];
#pragma omp for schedule(static)
        for (long long c = 0; c < n; ++c) {
            int32_t place = m_cellStart[c];
            for (int k = 0; k < threads; ++k) {
                int32_t& a = at[static_cast<size_t>(k) * cells + c];
                const int32_t count = a;
                a = place;
                place += count;
            }
        }
        m_refs.ForRange(stretch(t), stretch(t + 1),
                        [&](const CellRef& r) { m_cellFacets[mine[r.cell]++] = r.index; });
    }
}

void hvpexUniformGrid::Finalize(hvpexTraceHook) {
    if (!IsValid()) return;
    if (m_refsReleased) RestoreRefs();
    // Each cell's facet indices in insertion order, as its list holds the facets. Sorted by insertion index
    // first, so that the references and the cells' own lists are gone before the records are made, and
    // then mapped to the record positions.
    const size_t cells = m_cellCount;
    SortRefsByCell();
    m_refs.Free();
    m_refsReleased = 1;
    ViewCellLists(); // read only once the positions below are in place
    m_triangles.Build();
    const long long listed = static_cast<long long>(m_cellFacets.size());
#pragma omp parallel for schedule(static, 4096) num_threads(hvpexThreadCountFor(listed))
    for (long long r = 0; r < listed; ++r)
        m_cellFacets[r] = m_triangles.RecordOf(m_cellFacets[r]);
    m_triangles.ReleaseRecordIndex(); // the cells' lists were its only reader
    m_cellTrees.Clear();
    m_cellRoot.assign(cells, -1);
    // The crowded cells' trees are built on all threads, each into a pool of its own, and the pools are
    // then joined; a tree does not depend on where it is built.
    std::vector<int> crowded;
    for (size_t c = 0; c < cells; ++c)
        if (m_cellStart[c + 1] - m_cellStart[c] > kTreeThreshold) crowded.push_back(static_cast<int>(c));
    const int threads = std::max(1, hvpexThreadCount());
    std::vector<hvpexRayBvh> pools(static_cast<size_t>(threads));
    // Each pool gets its room at once: a pool that doubled would hold its old and its new room while it
    // copies, at the grid's peak. Room never written is only address space (large blocks come straight
    // from the system). A tree has fewer nodes than items unless its leaves hold one item each.
    size_t crowdedItems = 0;
    for (int c : crowded)
        crowdedItems += static_cast<size_t>(m_cellStart[c + 1] - m_cellStart[c]);
    const size_t share = threads == 1 ? crowdedItems : 2 * crowdedItems / static_cast<size_t>(threads);
    for (hvpexRayBvh& p : pools)
        p.Reserve(share, share);
    std::vector<int> owner(crowded.size(), 0);
#pragma omp parallel num_threads(threads)
    {
        const int tid = omp_get_thread_num();
        std::vector<int32_t> items;
        std::vector<hvpexBox> boxes;
        hvpexRayBvh::Scratch scratch;
#pragma omp for schedule(dynamic, 64)
        for (long long n = 0; n < static_cast<long long>(crowded.size()); ++n) {
            const int c = crowded[n];
            owner[n] = tid;
            BuildCellTree(c, pools[tid], items, boxes, scratch);
        }
    }
    std::vector<int> offset(static_cast<size_t>(threads), 0);
    if (threads > 1) {
        m_cellTrees.AppendAll(pools, offset);
    } else {
        // A pool taken over whole keeps the room its growth left, but that room is only address space: large
        // blocks come straight from the system (hvpexReturnLargeBlocksToSystem), and pages never written are
        // never resident. A copy to the exact size would hold the trees twice over at the grid's peak.
        offset[0] = m_cellTrees.Append(std::move(pools[0]));
    }
    for (size_t n = 0; n < crowded.size(); ++n)
        if (m_cellRoot[crowded[n]] >= 0) m_cellRoot[crowded[n]] += offset[owner[n]];
    MapOccupiedCells();
    m_ready = 1;
}

void hvpexUniformGrid::MapOccupiedCells() {
    const long long words = static_cast<long long>((m_cellCount + 63) / 64);
    m_occupied.assign(static_cast<size_t>(words), 0);
    const int threads = hvpexThreadCountFor(static_cast<long long>(m_cellCount));
#pragma omp parallel for schedule(static) num_threads(threads)
    for (long long wd = 0; wd < words; ++wd) {
        uint64_t bits = 0;
        const size_t first = static_cast<size_t>(wd) * 64, last = std::min(m_cellCount, first + 64);
        for (size_t c = first; c < last; ++c)
            bits |= static_cast<uint64_t>(m_cellStart[c + 1] != m_cellStart[c]) << (c - first);
        m_occupied[wd] = bits;
    }
}

void hvpexUniformGrid::BuildCellTree(int c, hvpexRayBvh& pool, std::vector<int32_t>& items,
                                     std::vector<hvpexBox>& boxes, hvpexRayBvh::Scratch& scratch) {
    {
        int begin = m_cellStart[c], end = m_cellStart[c + 1];
        hvpexBox cb;
        CellBoxOf(static_cast<int>(c), &cb);
        items.clear();
        boxes.clear();
        for (int r = begin; r < end; ++r) {
            // The cell's records lie apart in curve order: each is asked for some items ahead, and its
            // corners once it is in.
            if (r + 2 * kBoxFetchAhead < end) m_triangles.Prefetch(m_cellFacets[r + 2 * kBoxFetchAhead]);
            if (r + kBoxFetchAhead < end) m_triangles.PrefetchCorners(m_cellFacets[r + kBoxFetchAhead]);
            int i = m_cellFacets[r];
            hvpexBox b;
            m_triangles.RecordBox(i, &b);
            // Widened by what the angle-sum hit test accepts outside a triangle, and cut to the cell (with
            // the kBoxSlack slack of its box), where the hit must lie.
            double margin = 0.002 * m_triangles.LongestEdge(i) + kBoxSlack;
            for (int a = 0; a < 3; ++a) {
                b.m[a] = std::max(b.m[a] - margin, cb.m[a] - 2e-5);
                b.m[a + 3] = std::min(b.m[a + 3] + margin, cb.m[a + 3] + 2e-5);
            }
            items.push_back(i);
            boxes.push_back(b);
        }
        m_cellRoot[c] = pool.Build(items, boxes, scratch);
    }
}

int hvpexUniformGrid::CellsAt(const hvpexVec3& p, int out[8]) const {
    // Away from every boundary plane, as nearly every point of a ray walk is: one cell, by the same tests
    // as the per-axis lists below.
    int ijk[3];
    const int inner = InnerCellAt(p, &out[0], ijk);
    if (inner >= 0) return inner;
    const double f[3] = {(p[0] - m_origin[0]) / m_size, (p[1] - m_origin[1]) / m_size,
                         (p[2] - m_origin[2]) / m_size};
    int idx[3][2], cnt[3];
    for (int a = 0; a < 3; ++a)
        cnt[a] = AxisCellsAt(f[a], m_n[a], idx[a]);
    int count = 0;
    for (int x = 0; x < cnt[0]; ++x)
        for (int y = 0; y < cnt[1]; ++y)
            for (int z = 0; z < cnt[2]; ++z)
                out[count++] = Linear(idx[0][x], idx[1][y], idx[2][z]);
    return count;
}

void hvpexUniformGrid::CollectCellsAt(const hvpexVec3& point, hvpexPtrArray* out) {
    if (!out) return;
    ListPendingRefs();
    int cells[8];
    int n = CellsAt(point, cells);
    for (int c = 0; c < n; ++c)
        out->Add(CellAt(cells[c]));
}

int hvpexUniformGrid::NextPlaneIndex(int axis, double o, double d) const {
    double f = (o - m_origin[axis]) / m_size;
    if (d > 0.0) return static_cast<int>(std::ceil(f));
    if (d < 0.0) return static_cast<int>(std::floor(f));
    return -1;
}

// The walk's own cell. The segment's mid point X = origin + direction * m has, on an axis with d != 0, the
// grid coordinate f = (X_a - m_origin_a) / size; InnerCellAt asks cell <= f < cell + 1 and f - cell >=
// kCellBoundaryTol. MidCellIsWalkCell proves both from the plane parameters alone:
// - The face ahead (plane[a], the parameter PlaneParameter gives for it) and a face crossed (behind[a]):
//   plane[a] - m and m - behind[a] above margin[a] = kWalkMarginCells size / |d| put X_a that many cells
//   (before rounding) inside the faces. Each value the proof meets (X, the walk's origin, the planes) lies
//   within kWalkMagnitude cells of the grid's origin (a cell or two past its box, the walk's origin by the
//   guard below), each operation rounds by at most u|value| (u = 2^-53) with no overflow or underflow
//   within kWalkRange, and the errors of the plane parameters, d m, X - m_origin and the division by size
//   add up to less than 16 u kWalkMagnitude cells: f keeps more than kCellBoundaryTol from the face
//   (kWalkMarginCells is twice that).
// - The face behind a walk's origin, on an axis not yet stepped: d > 0 reaches f >= f(origin) for every
//   m > 0, exactly, as each rounded operation is monotonic; behind[a] = -margin makes the test ask m > 0,
//   and f(origin) - cell >= kCellBoundaryTol is tested once, exactly as InnerCellAt would. d < 0 has
//   f <= f(origin) < cell + 1 with floor(f(origin)) = cell, which the rule asks nothing more of.
// - An axis with d = 0: X_a = origin_a + 0 = origin_a bit for bit, so InnerCellAt's answer on it is the one
//   taken once here; margin -inf lets the test pass on it, +inf makes it fail for the whole walk.
// A walk outside these bounds gets margins +inf, and its every point goes to InnerCellAt.
[[gnu::always_inline]] inline void hvpexUniformGrid::StartWalk(const hvpexVec3& origin,
                                                               const hvpexVec3& direction, hvpexRayWalk* w,
                                                               const double* inverse) const {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    w->origin = origin;
    w->direction = direction;
    bool known = m_walkMargin > 0.0;
    double f[3];
    for (int a = 0; a < 3; ++a) {
        const double d = direction[a];
        f[a] = (origin[a] - m_origin[a]) / m_size; // as NextPlaneIndex and InnerCellAt form it
        w->index[a] = NextPlaneIndex(a, origin[a], d);
        w->plane[a] = PlaneParameter(a, origin, direction, w->index[a]);
        const int step = d > 0.0 ? 1 : -1;
        w->after[a] = PlaneParameter(a, origin, direction, w->index[a] + step);
        if (d != 0.0) {
            const double ad = std::fabs(d);
            known = known && ad >= 1.0 / kWalkRange && ad <= kWalkRange && w->index[a] >= 0 &&
                    w->index[a] <= m_n[a];
            w->cell[a] = d > 0.0 ? w->index[a] - 1 : w->index[a];
            const double inv = inverse ? std::fabs(inverse[a]) : 1.0 / ad;
            w->margin[a] = m_walkMargin * inv;
            w->behind[a] = d < 0.0 || f[a] - w->cell[a] >= kCellBoundaryTol ? -w->margin[a] : kInf;
        } else {
            // InnerCellAt's tests on this axis.
            const bool inRange = f[a] <= m_n[a] + kCellBoundaryTol && f[a] >= -kCellBoundaryTol;
            const int whole = inRange ? static_cast<int>(f[a]) : 0;
            const bool inner = inRange && std::fabs(f[a] - whole) >= kCellBoundaryTol;
            w->cell[a] = std::min(whole, m_n[a] - 1);
            w->behind[a] = 0.0;
            w->margin[a] = inner ? -kInf : kInf;
            known = known && inner;
        }
    }
    if (!known)
        for (double& m : w->margin)
            m = kInf;
    w->linear = Linear(w->cell[0], w->cell[1], w->cell[2]);
    w->axis = NearestPlane(w);
    w->previous = 0.0;
    w->next = w->plane[w->axis];
}

void hvpexUniformGrid::StartRayWalk(const hvpexVec3& origin, const hvpexVec3& direction,
                                    hvpexRayWalk* w) const {
    StartWalk(origin, direction, w, nullptr);
}

void hvpexUniformGrid::NearestHitInCell(int linear, const Ray& ray, hvpexLibFacet* exclude, double* best,
                                        int* bestOrder, hvpexLibFacet** bestFacet,
                                        const hvpexBox* cellBox) const {
    if (m_ready ? m_cellStart[linear] == m_cellStart[linear + 1]
                : !m_cells[linear].load(std::memory_order_acquire))
        return;
    hvpexBox box;
    if (cellBox)
        box = *cellBox;
    else
        CellBoxOf(linear, &box);
    const hvpexVec3& o = ray.o;
    const hvpexVec3& d = ray.d;
    if (m_ready) {
        // The best hit's ray parameter, formed anew only when the hit changes.
        double bound = *bestFacet ? std::sqrt(*best) / ray.length : 1e300;
        const hvpexRayTriangles::Window window(box);
        auto test = [&](const int32_t* items, int count) {
            // The ray and the best hit in registers for the leaf: the stores of a new best cannot make the
            // loop read them again.
            const hvpexVec3 ro = o, rd = d;
            double b = *best;
            int bo = *bestOrder;
            // Every record of the leaf asked for at once: a test's branches would hold up the next one's
            // load.
            for (int k = 0; k < count; ++k)
                m_triangles.Prefetch(items[k]);
            for (int k = 0; k < count; ++k) {
                int i = items[k];
                // The test reads nothing but best, so the excluded facet is set aside only once it hits.
                double sq = m_triangles.Nearer(i, ro, rd, window, b, bo);
                if (sq < 0.0) continue;
                hvpexLibFacet* owner = m_triangles.RecordOwner(i);
                if (owner == exclude) continue;
                b = sq;
                bo = m_triangles.RecordOrder(i);
                *bestFacet = owner;
                bound = std::sqrt(sq) / ray.length;
            }
            *best = b;
            *bestOrder = bo;
            return bound;
        };
        if (m_cellRoot[linear] >= 0)
            m_cellTrees.Nearest(m_cellRoot[linear], ray.slabs, bound, test);
        else
            test(&m_cellFacets[m_cellStart[linear]], m_cellStart[linear + 1] - m_cellStart[linear]);
        return;
    }
    hvpexCell* cell = m_cells[linear].load(std::memory_order_acquire);
    if (!cell) return;
    for (int r = 0; r < cell->GetCount(); ++r) {
        hvpexLibFacet* f = cell->GetAt(r);
        if (f == exclude) continue;
        double sq = hvpexRayTriangles::ExactHit(f, o, d, &box);
        if (sq < 0.0 || !(sq < *best)) continue;
        *best = sq;
        *bestFacet = f;
    }
}

int hvpexUniformGrid::BoxEntry(const hvpexVec3& origin, const hvpexVec3& direction, double* entry) const {
    double lo = 0.0, hi = 1e300;
    for (int a = 0; a < 3; ++a) {
        const double min = m_origin[a], max = m_origin[a] + m_n[a] * m_size;
        if (direction[a] == 0.0) {
            if (origin[a] < min || origin[a] > max) return 0;
            continue;
        }
        double t0 = (min - origin[a]) / direction[a], t1 = (max - origin[a]) / direction[a];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    if (lo > hi) return 0;
    *entry = lo;
    return 1;
}

hvpexLibFacet* hvpexUniformGrid::CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                                         const hvpexOperationParams*, double* squaredDistance,
                                         hvpexLibFacet* exclude) {
    double best = 1e9;
    int bestOrder = -1;
    hvpexLibFacet* found = nullptr;
    if (!m_ready) ListPendingRefs(); // an unfinished grid's rays read the cells' own lists
    if (IsValid()) {
        Ray ray;
        ray.o = origin;
        ray.d = direction;
        ray.length = direction.Length();
        double inv[3];
        hvpexRayBvh::Inverse(direction, inv);
        ray.slabs = hvpexRayBvh::Ray(origin, inv);
        const double len = ray.length;
        // A ray from outside the grid (a pick from the eye) walks from where it enters the grid's box; the
        // walk's parameters count from there.
        double entry = 0.0;
        if (!BoxEntry(origin, direction, &entry)) {
            if (squaredDistance) *squaredDistance = best;
            return nullptr;
        }
        const hvpexVec3 start = entry > 0.0 ? origin + direction * entry : origin;
        hvpexRayWalk w;
        StartWalk(start, direction, &w, inv);
        const int stepLimit = 4 * (m_n[0] + m_n[1] + m_n[2]) + 16;
        // A segment that starts beyond the best hit cannot hold a nearer one: its cells' hits lie behind it.
        double formedFor = -1.0, bestT = 0.0; // bestT: the best hit's parameter, formed when it changes
        for (int steps = 0;; ++steps) {
            if (found && best != formedFor) {
                formedFor = best;
                bestT = std::sqrt(best) / len;
            }
            if (found && bestT + 1e-7 < entry + w.previous) break;
            const double m = 0.5 * (w.previous + w.next);
            if (m_ready && MidCellIsWalkCell(w, m)) {
                // The cell InnerCellAt would give for the mid point, known without forming it. Most cells a
                // ray crosses inside a wall are empty: passed over without a call.
                if (Occupied(w.linear)) {
                    hvpexBox box;
                    GetCellBox(w.cell[0], w.cell[1], w.cell[2], &box);
                    NearestHitInCell(w.linear, ray, exclude, &best, &bestOrder, &found, &box);
                }
            } else {
                hvpexVec3 mid = start + direction * m;
                int cells[8], ijk[3];
                const int inner = InnerCellAt(mid, &cells[0], ijk);
                if (inner > 0) {
                    if (!m_ready || Occupied(cells[0])) {
                        hvpexBox box;
                        GetCellBox(ijk[0], ijk[1], ijk[2], &box);
                        NearestHitInCell(cells[0], ray, exclude, &best, &bestOrder, &found, &box);
                    }
                }
                const int n = inner < 0 ? CellsAt(mid, cells) : 0;
                for (int c = 0; c < n; ++c) {
                    if (m_ready && !Occupied(cells[c])) continue;
                    NearestHitInCell(cells[c], ray, exclude, &best, &bestOrder, &found);
                }
            }
            if (!StepRayWalk(&w) || steps > stepLimit) break;
        }
    }
    if (squaredDistance) *squaredDistance = best;
    return found;
}

int hvpexUniformGrid::IsSphereFree(hvpexLibFacet* facet, const hvpexVec3&, const hvpexVec3& centre,
                                   double radius) {
    if (!IsValid()) return 1;
    double h = 0.5 * m_size;
    if (radius / h < 5.0) h = radius / 5.0;
    return SphereFreeBySamples(facet, centre, radius, h);
}
