#pragma once
// A tool document with a given range, average, time and colour bands, for the summary's tests.

#include "qmMetaDoc.h"
#include "tvNullPanels.h"

#include <vector>

class tvFakeBands : public tvNullColorBandPanel {
public:
    int GetBandCount() const override { return static_cast<int>(bounds.size()) - 1; }
    void GetBandRange(int i, double& lo, double& hi) const override {
        lo = bounds[static_cast<size_t>(i)];
        hi = bounds[static_cast<size_t>(i) + 1];
    }
    double GetBandArea(int i) const override { return areas[static_cast<size_t>(i)]; }
    void AreasOutsideRange(double& b, double& a) const override {
        b = below;
        a = above;
    }

    std::vector<double> bounds{0.0, 2.5, 5.0, 7.5, 10.0};
    std::vector<double> areas{1.0, 2.0, 3.0, 4.0};
    double below = 0.5, above = 1.25;
};

class tvFakeResultsDoc : public qmMetaDoc {
public:
    tvFakeResultsDoc() : qmMetaDoc(nullptr, nullptr) {}
    void GetRange(double& lo, double& hi) override {
        if (!hasRange) return;
        lo = min;
        hi = max;
    }
    double GetAverage() override { return average; }
    // The middle of the range, so every row's average is known by hand.
    double GetAverageInRange(const double& lo, const double& hi) override { return (lo + hi) / 2; }
    int GetResultCount() override { return seconds; }
    tvIPanelDlgColorBand* GetColorBandPanel() override { return withBands ? &bands : nullptr; }

    bool hasRange = true, withBands = true;
    double min = 1.5, max = 4.25, average = 2.3456;
    int seconds = 7;
    tvFakeBands bands;
};
