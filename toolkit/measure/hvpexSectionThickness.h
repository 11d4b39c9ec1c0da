#pragma once

#include "hvpex1RayThickness.h"

// Distance from a section facet (or a facet of the gap analysis) to the nearest wall of the grid.
class hvpexSectionThickness : public hvpex1RayThickness {
public:
    hvpexSectionThickness() = default;
    // The centroid.
    void GetOrigin(hvpexLibFacet* facet, hvpexVec3* out) override;
    // The driver's entry; always 0.
    virtual int MeasureSection(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet);
    // A search from half the diagonal of the owning body's box.
    int MeasureFromBodySize(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet);
    static void WriteSectionRecord(hvpexLibFacet* facet, double value);
};
