/*
 * Divides a plane rectangle into square cells and records which boundary items lie in each. The
 * constructor fixes the cell size and layout, InsertLoop files corners and edges of a loop, and
 * CollectItems gathers the items of the cells under a rectangle. Both go through CellIndex, whose
 * clamping keeps every index inside the grid. Cells hold plain pointers, so the items must outlive
 * their use here.
 */
#include "hvpex2DGrid.h"

#include <cmath>

#include "hvpexConcavePointOrEdge.h"
#include "hvpexEdge.h"
#include "hvpexLoop.h"

namespace {

// Whole cells along a length: a fractional remainder adds one cell.
int WholeCells(double length, double cell) {
    double q = length / cell;
    // Zero, negative and NaN quotients give one cell, so the grid is never empty.
    if (!(q > 0.0)) return 1;
    if (q > 1e8) q = 1e8; // keeps the cast defined; such a grid could not be allocated anyway
    double k = std::floor(q);
    // A quotient of 25.0 gives 25 cells, 25.5 gives 26.
    return static_cast<int>(q > k ? k + 1.0 : k);
}

// Index along one axis: cell borders belong to the lower cell, then clamped.
int AxisIndex(double offset, double cell, int count) {
    double q = offset / cell;
    if (!(q > 0.0)) return 0; // also NaN
    // Tested before the cast, so a huge offset cannot overflow the int.
    if (q >= count) return count - 1;
    double k = std::floor(q);
    int i = static_cast<int>(k);
    // With unit cells, an offset of 3.0 gives index 2 and 3.5 gives 3; 0 stays in cell 0.
    if (q == k && i != 0) --i;
    return i < count ? i : count - 1;
}

} // namespace

hvpex2DGrid::hvpex2DGrid(const hvpexRectangle& bounds) {
    double w = bounds.GetWidth(), h = bounds.GetHeight();
    m_origin = bounds.GetMin();
    // A 25 by 10 rectangle gets cells of size 1, in 25 columns and 10 rows.
    m_cellSize = 0.1 * std::fmin(w, h);
    if (!(m_cellSize > 0.0) || !std::isfinite(m_cellSize)) m_cellSize = 1.0;
    // Lengths are raised to whole cells; the shorter side holds ten.
    m_nx = WholeCells(w, m_cellSize);
    m_ny = WholeCells(h, m_cellSize);
    // Rounding up to whole cells can make this rectangle larger than the given bounds.
    m_rect.Set(m_origin, m_origin + hvpexVec3(m_nx * m_cellSize, m_ny * m_cellSize, 0.0));
    // Cells are stored column by column, j + i * m_ny, as GetCell expects; the size_t cast keeps
    // the product from overflowing int.
    m_cells.reset(new hvpex2DCell[static_cast<size_t>(m_nx) * m_ny]);
    for (int i = 0; i < m_nx; ++i)
        for (int j = 0; j < m_ny; ++j) {
            hvpexVec3 lo = m_origin + hvpexVec3(i * m_cellSize, j * m_cellSize, 0.0);
            hvpexVec3 hi = m_origin + hvpexVec3((i + 1) * m_cellSize, (j + 1) * m_cellSize, 0.0);
            m_cells[j + static_cast<size_t>(i) * m_ny].rect.Set(lo, hi);
        }
}

hvpex2DCell* hvpex2DGrid::GetCell(int i, int j) const {
    if (i < 0 || j < 0 || i >= m_nx || j >= m_ny) return nullptr;
    return &m_cells[j + static_cast<size_t>(i) * m_ny];
}

void hvpex2DGrid::CellIndex(const hvpexVec3& point, int* i, int* j) const {
    *i = AxisIndex(point.x - m_origin.x, m_cellSize, m_nx);
    *j = AxisIndex(point.y - m_origin.y, m_cellSize, m_ny);
}

void hvpex2DGrid::InsertLoop(const hvpexLoop& loop) {
    for (int k = 0; k < loop.GetItemCount(); ++k) {
        hvpexConcavePointOrEdge* item = loop.GetItem(k);
        if (!item->IsEdge()) {
            int i, j;
            CellIndex(*item->GetPoint(), &i, &j);
            // A corner goes into exactly one cell, and the clamped indices mean GetCell cannot
            // return null.
            GetCell(i, j)->items.Add(item);
            continue;
        }
        hvpexEdge* edge = item->GetEdge();
        hvpexRectangle box;
        edge->GetBoundingRectangle(box);
        int i0, j0, i1, j1;
        CellIndex(box.GetMin(), &i0, &j0);
        CellIndex(box.GetMax(), &i1, &j1);
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) {
                hvpex2DCell* cell = GetCell(i, j);
                // The bounding box of a slanted edge covers cells the edge never meets; this test
                // leaves them out.
                if (cell->rect.IntersectsEdge(*edge)) cell->items.Add(item);
            }
    }
}

// Appends without clearing out. An edge filed in three of the visited cells appears three times,
// and a rectangle outside the grid yields the items of the border cells.
void hvpex2DGrid::CollectItems(const hvpexRectangle& rect, hvpexPtrArray& out) const {
    int i0, j0, i1, j1;
    CellIndex(rect.GetMin(), &i0, &j0);
    CellIndex(rect.GetMax(), &i1, &j1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const hvpexPtrArray& items = GetCell(i, j)->items;
            for (int k = 0; k < items.GetCount(); ++k)
                out.Add(items.GetAt(k));
        }
}
