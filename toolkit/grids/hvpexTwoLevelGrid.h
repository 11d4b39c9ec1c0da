#pragma once

#include <vector>

#include "hvpexBox.h"
#include "hvpexGrid.h"
#include "hvpexPtrArray.h"

class hvpexTwoLevelCell;

// Grid type 1: coarse top cells sized from the body's volume and area, each refined into a child grid of
// small cells once all facets are in. It answers sphere tests and cell collection, not rays.
class hvpexTwoLevelGrid : public hvpexGrid {
public:
    static constexpr int kTopCap = 50000;
    static constexpr int kChildCap = 150000;

    hvpexTwoLevelGrid(hvpexLibBody* body, double childCellSize);
    ~hvpexTwoLevelGrid() override;

    int GetType() override { return TwoLevel; }
    void Finalize(hvpexTraceHook trace) override;
    int IsValid() override;
    void Insert(hvpexLibFacet* facet) override;
    hvpexLibFacet* CastRay(const hvpexVec3&, const hvpexVec3&, const hvpexOperationParams*,
                           double* squaredDistance, hvpexLibFacet*) override;
    int IsSphereFree(hvpexLibFacet* facet, const hvpexVec3& point, const hvpexVec3& centre,
                     double radius) override;
    double GetCellSize() override { return m_size; }
    void CollectCellsAt(const hvpexVec3& point, hvpexPtrArray* out) override;

    // A child grid over a top cell's box.
    hvpexTwoLevelGrid* CreateChild(const hvpexBox& box, double childSize);
    void CollectChildCellsAt(const hvpexVec3& point, hvpexPtrArray* out);
    void CollectCellsInBox(const hvpexBox& box, int lo[3], int hi[3]) const;
    void GetCellBox(int i, int j, int k, hvpexBox* out) const;

    int GetLevel() const { return m_level; }
    int GetCount(int axis) const { return m_n[axis]; }
    double GetChildCellSize() const { return m_childSize; }
    hvpexTwoLevelCell* GetCell(int i, int j, int k) const;

private:
    hvpexTwoLevelGrid(hvpexTwoLevelGrid* owner, const hvpexBox& box, double size);
    void MakeCells();
    int Linear(int i, int j, int k) const { return (i * m_n[1] + j) * m_n[2] + k; }

    hvpexTwoLevelGrid* m_owner = nullptr;
    int m_level = 0;
    std::vector<hvpexTwoLevelCell*> m_cells;
    int m_n[3] = {0, 0, 0};
    int m_refineThreshold = 1;
    double m_size = 0.0;
    double m_childSize = 0.0;
    hvpexVec3 m_origin;
};
