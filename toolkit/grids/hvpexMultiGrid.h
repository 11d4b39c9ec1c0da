#pragma once

#include <memory>
#include <vector>

#include "hvpexDoubleArray.h"
#include "hvpexGrid.h"

class hvpexUniformGrid;

// Grid type 3: a stack of uniform grids of growing cell size (s, 2s, 8s, 64s, ...) up to the body's size,
// so that each sphere test runs on the grid whose cells suit its radius.
class hvpexMultiGrid : public hvpexGrid {
public:
    hvpexMultiGrid(hvpexLibBody* body, double cellSize);
    ~hvpexMultiGrid() override;

    int GetType() override { return Multi; }
    void Finalize(hvpexTraceHook trace) override;
    int IsValid() override;
    void Insert(hvpexLibFacet* facet) override;
    // Without children (a body no larger than the cell size) nothing is hit and every sphere is free.
    hvpexLibFacet* CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                           const hvpexOperationParams* params, double* squaredDistance,
                           hvpexLibFacet* exclude) override;
    int IsSphereFree(hvpexLibFacet* facet, const hvpexVec3& point, const hvpexVec3& centre,
                     double radius) override;

    // The child whose cell size s minimises |r / s - 5|; the first on ties.
    hvpexUniformGrid* PickGridForRadius(double radius) const;
    int GetGridCount() const { return static_cast<int>(m_grids.size()); }
    hvpexUniformGrid* GetGrid(int i) const {
        return i >= 0 && i < GetGridCount() ? m_grids[i].get() : nullptr;
    }
    // The nominal cell size of child i (a child may have enlarged its own to stay within its cell cap).
    double GetGridSize(int i) const { return m_sizes[i]; }

private:
    std::vector<std::unique_ptr<hvpexUniformGrid>> m_grids; // finest first
    hvpexDoubleArray m_sizes;
};
