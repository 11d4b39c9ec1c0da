/*
 * Stands in for the colour-band panel with values fixed at construction, so that legend tests can
 * predict every boundary, share and colour. Tests set discrete directly and read rebuilds to count
 * the colour rebuilds.
 */
#pragma once
// A colour-band panel of fixed bands for the print tests.

#include "tvNullPanels.h"

#include <vector>

class tvTestBands : public tvNullColorBandPanel {
public:
    // n bands evenly over [min, max], colours from the list (cycled), shares 1, 2, 3... of a total.
    tvTestBands(int n, double min, double max, std::vector<std::vector<double>> colors, double total = 6)
        : m_n(n), m_min(min), m_max(max), m_colors(std::move(colors)), m_total(total) {}
    void Rebuild(int) override { ++rebuilds; }
    void GetMin(double& v) const override { v = m_min; }
    void GetMax(double& v) const override { v = m_max; }
    int GetBandCount() const override { return m_n; }
    void GetBandRange(int band, double& lower, double& upper) const override {
        // Two bands over 0.5 to 2 have a step of 0.75, so band 1 runs from 1.25 to 2. With no
        // bands the divisor is 1, which avoids dividing by zero.
        const double step = (m_max - m_min) / (m_n > 0 ? m_n : 1);
        lower = m_min + band * step;
        upper = lower + step;
    }
    double GetBandShare(int band) const override { return band + 1.0; }
    double GetTotalArea() const override { return m_total; }
    bool IsDiscrete() const override { return discrete; }
    void GetBandColor(int band, double rgb[3]) const override {
        // The colour list must not be empty, as its size is the divisor. With three colours, band
        // 4 takes entry 1.
        const std::vector<double>& c = m_colors[band % m_colors.size()];
        for (int i = 0; i < 3; ++i)
            rgb[i] = c[i];
    }
    void GetOutsideColor(int which, double rgb[3]) const override { GetBandColor(which, rgb); }
    void WriteExportBlock(hvpexImpExpColorBand&) override {}
    void ReadExportBlock(const hvpexImpExpColorBand&) override {}
    void Refresh() override {}

    bool discrete = true;
    int rebuilds = 0;

private:
    int m_n;
    double m_min, m_max;
    std::vector<std::vector<double>> m_colors;
    double m_total;
};
