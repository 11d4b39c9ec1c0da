#pragma once
// The area share of each colour band over the reference surface of gap analysis.

#include <vector>

class hvpexLibBody;
struct tvBandBoundary;

class gaColorBand {
public:
    bool IsThicknessCheckerBand() const { return false; }
    // Adds each reference facet's area to the lower boundary record of its band (values rounded to the
    // current decimal places, half-unit tolerance).
    void ComputeBandAreas(const std::vector<hvpexLibBody*>& reference,
                          std::vector<tvBandBoundary>& boundaries);
    double GetTotalArea() const { return m_totalArea; }

private:
    double m_totalArea = 0.0;
};
