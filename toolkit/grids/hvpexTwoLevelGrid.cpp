/*
 * Sorts a body's facets into a coarse grid of cells and gives crowded cells a finer child grid of
 * the same class. The top constructor derives the cell size from the body, Insert lists a facet in
 * the cells it overlaps, and Finalize then refines. Insert must come before Finalize, because a
 * facet added later stays in the top cell's own list, which point lookups skip once the cell has a
 * child. Grids own their cells and cells own their children, so deleting the top grid frees the
 * whole tree.
 */
#include "hvpexTwoLevelGrid.h"

#include "hvpexCellIndex.h"

#include <algorithm>
#include <cmath>

#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexTwoLevelCell.h"
#include "hvpexUniformGrid.h"

namespace {

// Counts in double, so that a tiny s cannot overflow an int before the cap is tested.
double CellProduct(const double extent[3], double s) {
    return std::ceil(extent[0] / s) * std::ceil(extent[1] / s) * std::ceil(extent[2] / s);
}

} // namespace

hvpexTwoLevelGrid::hvpexTwoLevelGrid(hvpexLibBody* body, double childCellSize) {
    if (!body || !(childCellSize > 0.0)) return;
    hvpexBox box;
    body->GetBoundingBox(box);
    double extent[3] = {box.Extent(0), box.Extent(1), box.Extent(2)};
    double volume = extent[0] * extent[1] * extent[2];
    double area = body->GetArea();
    // A flat or empty body has no cell size to derive: the grid stays invalid.
    if (!(volume > 0.0) || !(area > 0.0) || !std::isfinite(volume)) return;
    // The fourth root of 3 V h^3 / A: a cube of side 10 with h = 1 gives 5^0.25 = 1.495, hence 7
    // cells per axis and 343 in all before any cap.
    double s = std::pow(3.0 * volume * childCellSize * childCellSize * childCellSize / area, 0.25);
    if (!(s > 0.0) || !std::isfinite(s)) return;
    if (CellProduct(extent, s) > kTopCap)
        s = hvpexUniformGrid::LimitCellSize(extent, std::cbrt(volume / kTopCap), kTopCap);
    m_size = s;
    m_childSize = childCellSize;
    m_origin = hvpexVec3(box.Min(0), box.Min(1), box.Min(2));
    for (int a = 0; a < 3; ++a)
        m_n[a] = static_cast<int>(std::ceil(extent[a] / s));
    MakeCells();
}

hvpexTwoLevelGrid::hvpexTwoLevelGrid(hvpexTwoLevelGrid* owner, const hvpexBox& box, double size)
    : m_owner(owner), m_level(1), m_size(size) {
    m_origin = hvpexVec3(box.Min(0), box.Min(1), box.Min(2));
    // A box that is flat on some axis still gets one layer of cells there.
    for (int a = 0; a < 3; ++a)
        m_n[a] = std::max(1, static_cast<int>(std::ceil(box.Extent(a) / size)));
    MakeCells();
}

hvpexTwoLevelGrid::~hvpexTwoLevelGrid() {
    for (hvpexTwoLevelCell* c : m_cells)
        delete c;
}

void hvpexTwoLevelGrid::MakeCells() {
    if (m_n[0] <= 0 || m_n[1] <= 0 || m_n[2] <= 0) return;
    m_cells.resize(static_cast<size_t>(m_n[0]) * m_n[1] * m_n[2]);
    for (int i = 0; i < m_n[0]; ++i)
        for (int j = 0; j < m_n[1]; ++j)
            for (int k = 0; k < m_n[2]; ++k)
                m_cells[Linear(i, j, k)] = new hvpexTwoLevelCell(i, j, k, this);
}

int hvpexTwoLevelGrid::IsValid() {
    return !m_cells.empty() && m_n[0] > 0 && m_n[1] > 0 && m_n[2] > 0 && m_size > 0.0;
}

hvpexTwoLevelCell* hvpexTwoLevelGrid::GetCell(int i, int j, int k) const {
    if (i < 0 || j < 0 || k < 0 || i >= m_n[0] || j >= m_n[1] || k >= m_n[2] || m_cells.empty())
        return nullptr;
    return m_cells[Linear(i, j, k)];
}

void hvpexTwoLevelGrid::GetCellBox(int i, int j, int k, hvpexBox* out) const {
    hvpexCellIndex{m_origin, m_size, m_n}.CellBox(i, j, k, out);
}

void hvpexTwoLevelGrid::CollectCellsInBox(const hvpexBox& box, int lo[3], int hi[3]) const {
    hvpexCellIndex{m_origin, m_size, m_n}.RangeOfBox(box, lo, hi);
}

void hvpexTwoLevelGrid::Insert(hvpexLibFacet* facet) {
    if (!facet || !IsValid()) return;
    hvpexBox fb;
    facet->GetBoundingBox(fb);
    hvpexCellIndex{m_origin, m_size, m_n}.ForEachNearCell(
        fb, kApartTol,
        [facet](const hvpexBox& cb, bool inside) {
            return hvpexUniformGrid::FacetOverlapsNearCell(cb, inside, facet);
        },
        [&](int i, int j, int k) { m_cells[Linear(i, j, k)]->Add(facet); });
}

void hvpexTwoLevelGrid::Finalize(hvpexTraceHook) {
    // Only the top grid refines, so the tree is never deeper than two levels.
    if (m_level != 0 || !IsValid()) return;
    int crowded = 0;
    for (hvpexTwoLevelCell* c : m_cells)
        if (c->GetCount() > 1) ++crowded;
    double perCell = std::ceil(std::pow(m_size / m_childSize, 3.0));
    // Enlarges the child size until the estimate meets the cap: an estimate of twice kChildCap
    // scales it by about cbrt(2) = 1.26. The new value is kept and later sets the step in
    // IsSphereFree.
    if (perCell * crowded > kChildCap)
        m_childSize = std::cbrt(m_size * m_size * m_size * crowded / kChildCap);
    for (hvpexTwoLevelCell* c : m_cells)
        if (c->GetCount() >= m_refineThreshold) c->Refine(m_childSize);
}

hvpexTwoLevelGrid* hvpexTwoLevelGrid::CreateChild(const hvpexBox& box, double childSize) {
    return new hvpexTwoLevelGrid(this, box, childSize);
}

void hvpexTwoLevelGrid::CollectChildCellsAt(const hvpexVec3& p, hvpexPtrArray* out) {
    if (m_cells.empty()) return;
    int idx[3][2], cnt[3];
    // An axis yields up to two cells, so as many as eight are visited; zero on one axis ends the
    // search with nothing added.
    for (int a = 0; a < 3; ++a)
        if ((cnt[a] = hvpexUniformGrid::AxisCellsAt((p[a] - m_origin[a]) / m_size, m_n[a], idx[a])) == 0)
            return;
    for (int x = 0; x < cnt[0]; ++x)
        for (int y = 0; y < cnt[1]; ++y)
            for (int z = 0; z < cnt[2]; ++z) {
                hvpexTwoLevelCell* c = m_cells[Linear(idx[0][x], idx[1][y], idx[2][z])];
                // Refining emptied the cell's own list, so the child's cells stand in for it.
                if (c->GetChild())
                    c->GetChild()->CollectChildCellsAt(p, out);
                else
                    out->Add(c);
            }
}

void hvpexTwoLevelGrid::CollectCellsAt(const hvpexVec3& point, hvpexPtrArray* out) {
    if (out) CollectChildCellsAt(point, out);
}

hvpexLibFacet* hvpexTwoLevelGrid::CastRay(const hvpexVec3&, const hvpexVec3&, const hvpexOperationParams*,
                                          double* squaredDistance, hvpexLibFacet*) {
    if (squaredDistance) *squaredDistance = 1e9;
    return nullptr;
}

int hvpexTwoLevelGrid::IsSphereFree(hvpexLibFacet* facet, const hvpexVec3&, const hvpexVec3& centre,
                                    double radius) {
    // A grid without cells reports the sphere as free.
    if (!IsValid()) return 1;
    double h = m_childSize > 0.0 ? m_childSize : m_size;
    // Keeps at least five steps to the radius: radius 2 with h = 1 gives h = 0.4, while radius 10
    // keeps h = 1.
    if (radius / h < 5.0) h = radius / 5.0;
    return SphereFreeBySamples(facet, centre, radius, h);
}
