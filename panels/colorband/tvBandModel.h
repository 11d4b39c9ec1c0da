#pragma once
// The band layout of a colour-band panel without its window: the boundary records and the stored values
// a kept layout is rebuilt from, the rebuild and edit rules, the band of a value, the check of a typed
// boundary, the label texts and places, and the exchange file's colour-band block.

#include "tvColor.h"
#include "tvColorBand.h"

#include <string>
#include <vector>

struct hvpexImpExpColorBand;

// Fixed-point tolerance between a boundary and the range ends.
inline constexpr double kBandRangeTol = 0.00001;
// A typed last boundary must stay below this.
inline constexpr double kBandValueLimit = 100000.0;
inline constexpr int kMaxBands = 10;

enum tvBandMessageId : int {
    tvStrInvalidThickness = 144,
    tvStrValueBetweenMinMax = 145,
    tvStrValueTooLarge = 150,
    tvStrMinBelowMax = 185,
    tvStrMaxAboveMin = 186,
};

// The answer to a typed boundary: accepted with its value, or the message that refuses it.
struct tvBoundaryCheck {
    bool accepted = false;
    double value = 0.0;
    int messageId = 0;
    std::string text; // the typed text rewritten with the display decimals
};

class tvBandModel {
public:
    // All records anew for n bands (see the rules in the source); the stored values follow, unless the
    // layout is kept.
    void BuildBoundaries(double min, double max, int n);
    // Shares from the records' areas: area x 100 / total, 0 for every band when total <= kBandRangeTol.
    void ComputeShares(double total);
    // Boundary k typed as v: boundaries passed over are re-spaced evenly; tol is the display half-unit.
    void EditBoundary(int k, double v, double tol);

    // The band of a value (band i - 1 for the first boundary i >= 1 with value + tol > v); -1 outside.
    int BandOfValue(double v, double tol) const;
    // 0 below the range, 1 above it, -1 inside (or without boundaries).
    int OutsideOfValue(double v, double tol) const;

    int GetBandCount() const { return static_cast<int>(m_records.size()) - 1; }
    bool GetMin(double& out) const;
    bool GetMax(double& out) const;
    void GetBandRange(int i, double& lower, double& upper) const;
    double GetBandArea(int i) const;
    double GetBandShare(int i) const;
    std::vector<tvBandBoundary>& Records() { return m_records; }
    const std::vector<tvBandBoundary>& Records() const { return m_records; }
    std::vector<double> Values() const;

    const std::vector<double>& Stored() const { return m_stored; }
    void SetStored(std::vector<double> values) { m_stored = std::move(values); }
    void ClearStored() { m_stored.clear(); }
    void ClearRecords() { m_records.clear(); }
    bool IsKeepBoundaries() const { return m_keep; }
    void SetKeepBoundaries(bool on) { m_keep = on; }

private:
    std::vector<tvBandBoundary> m_records;
    std::vector<double> m_stored;
    bool m_keep = false;
};

// The check of text typed for boundary k of bands [min, max].
tvBoundaryCheck tvCheckBoundaryText(const std::string& text, int k, int bandCount, double min, double max,
                                    bool outsideChecked);

// Label texts with d decimals: a boundary, the two outside labels, a band's share.
std::string tvBoundaryLabel(double value, int decimals);
std::string tvOutsideLabel(bool above, double value, int decimals);
std::string tvShareLabel(double share);

struct tvLabelPlace {
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
};
// The legend's window rectangle (left, right, top, height) and the layout's labels: value labels right of
// the legend, share labels left of it (only when withShares and not outside).
std::vector<tvLabelPlace> tvLayoutValueLabels(const tvBandModel& model, int left, int right, int top,
                                              int height, int decimals, bool outside);
std::vector<tvLabelPlace> tvLayoutShareLabels(const tvBandModel& model, int left, int top, int height);

// What the colour-band block holds, as the panel restores it.
struct tvBandBlock {
    int count = 0;
    bool outside = false;
    bool discrete = true;
    std::vector<double> boundaries; // count + 1
    std::vector<tvColorRef> colors; // count
};
// What a block restores when its count is outside 1..10: the defaults.
struct tvBandDefaults {
    int count = 4;
    double min = 0.0, max = 0.0;
    std::vector<tvColorRef> colors;
};
tvBandBlock tvReadBandBlock(const hvpexImpExpColorBand& block, const tvBandDefaults& defaults);
// Fills the whole block; unused entries are zero. bandCount -1 for a panel without boundaries.
void tvWriteBandBlock(hvpexImpExpColorBand& block, const tvBandModel& model, double totalArea, bool outside,
                      bool discrete, const std::vector<tvColorRef>& colors);
