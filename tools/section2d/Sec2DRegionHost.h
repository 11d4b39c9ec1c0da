#pragma once
// What the 2D section tool's critical regions reach of the program: as the 3D section's, with the section
// view drawing a region's edges and the plane panel giving the section's normal.

#include "Sec3DRegionHost.h"

class Sec2DRegionHost : public Sec3DRegionHost {
public:
    explicit Sec2DRegionHost(qmMetaTool* tool) : Sec3DRegionHost(tool) {}

    void DrawSectionRegion(const tvCriticalRegion& region, const float rgba[4]) override;
    bool GetSectionNormal(hvpexVec3& out) override;
};
