#pragma once
// The 2D section's colour band: profiles have no area, so there is nothing to share out.

#include <vector>

struct tvBandBoundary;

class Sec2DColorBand {
public:
    bool IsThicknessCheckerBand() const { return false; }
    void ComputeBandAreas(std::vector<tvBandBoundary>&) {}
    double GetTotalArea() const { return 0.0; }
};
