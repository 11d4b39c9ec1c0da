#pragma once
// The thickness checker's colour band: the areas of the model's counted facets between the band's
// boundaries, and their total.

#include <vector>

class hvpexLibrary;

// One boundary of a colour band: its value, the share and the area of the band that starts at it.
struct tvBandBoundary {
    double value = 0.0;
    double share = 0.0;
    double area = 0.0;
};

class tckColorBand {
public:
    bool IsThicknessCheckerBand() const { return true; }
    // Adds each counted facet's area to the band below the first boundary it lies under (values and
    // boundaries compared to the display's half unit); every facet with a value of at least 0 adds to the
    // total. The areas add to what the records hold.
    void ComputeBandAreas(hvpexLibrary& library, std::vector<tvBandBoundary>& boundaries);
    double GetTotalArea() const { return m_totalArea; }

private:
    double m_totalArea = 0.0;
};
