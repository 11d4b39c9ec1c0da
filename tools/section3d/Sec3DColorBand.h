#pragma once
// The 3D section tool's colour band: the area of the section facets between the band's boundaries, and
// the total section area.

#include "tckColorBand.h"

#include <vector>

class hvpexLibrary;

class Sec3DColorBand {
public:
    bool IsThicknessCheckerBand() const { return false; }
    // Every section facet's area adds to the total, whatever its value (unmeasured facets included); a
    // facet strictly inside the outer boundaries (half-unit tolerance) adds to the band below the first
    // rounded boundary above its value. The areas add to what the records hold.
    void ComputeBandAreas(hvpexLibrary& library, std::vector<tvBandBoundary>& boundaries);
    double GetTotalArea() const { return m_totalArea; }

private:
    double m_totalArea = 0.0;
};
