#pragma once
// The 2D section's colour band: profiles have no area, so there is nothing to share out.

#include "tvColorBand.h"

#include <vector>

class Sec2DColorBand : public tvColorBand {
public:
    bool IsThicknessCheckerBand() const override { return false; }
    void ComputeBandAreas(std::vector<tvBandBoundary>&) override {}
    double GetTotalArea() const override { return 0.0; }
};
