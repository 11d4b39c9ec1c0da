#pragma once

#include <memory>

#include "hvpexPtrArray.h"
#include "hvpexRectangle.h"
#include "hvpexVec3.h"

class hvpexLoop;

// One square cell of the 2D grid: the boundary items crossing it (not owned) and its rectangle.
class hvpex2DCell {
public:
    hvpexPtrArray items;
    hvpexRectangle rect;
};

// Square cells over the plane-coordinate rectangle of a section face, indexing its edges and concave corners.
class hvpex2DGrid {
public:
    // The rectangle's width and height are expected to be positive.
    explicit hvpex2DGrid(const hvpexRectangle& bounds);
    hvpex2DGrid(const hvpex2DGrid&) = delete;
    hvpex2DGrid& operator=(const hvpex2DGrid&) = delete;

    // Null outside the grid.
    hvpex2DCell* GetCell(int i, int j) const;
    // A point on a cell border belongs to the lower cell; points outside clamp to the border cells.
    void CellIndex(const hvpexVec3& point, int* i, int* j) const;
    void InsertLoop(const hvpexLoop& loop);
    // Items of every cell under the rectangle, row by row, duplicates included.
    void CollectItems(const hvpexRectangle& rect, hvpexPtrArray& out) const;

    const hvpexVec3& GetOrigin() const { return m_origin; }
    double GetCellSize() const { return m_cellSize; }
    int GetColumnCount() const { return m_nx; }
    int GetRowCount() const { return m_ny; }
    const hvpexRectangle& GetRectangle() const { return m_rect; }

private:
    hvpexVec3 m_origin;
    double m_cellSize = 1.0;
    int m_nx = 1;
    int m_ny = 1;
    hvpexRectangle m_rect;
    std::unique_ptr<hvpex2DCell[]> m_cells;
};
