#pragma once
// A tool document's colour-band panel: band boundaries, their colours and area shares.

#include "tvColor.h"
#include "tvICollapsiblePanel.h"

#include <vector>

struct hvpexImpExpColorBand;

class tvIPanelDlgColorBand : public tvIPanelDlg {
public:
    // Boundaries anew over [min, max] (ignored when either is negative), then Rebuild.
    virtual void SetRange(double, double) {}
    // After the number of decimal places changed, or to rebuild from the kept boundaries.
    virtual void Refresh() = 0;
    // Mode controls disabled while the range is one value, enabled again after.
    virtual void UpdateRangeControls(double, double) {}
    // Rebuilds from the stored boundary values.
    virtual void ReapplyBoundaries() {}
    // n bands (0: the current count): the thickness checker's band hands its colour table to the
    // display mesh, which takes it at its next draw.
    virtual void Rebuild(int n) = 0;
    virtual void ShowOutsideOption(bool) {}
    virtual void ClearOutside() {}
    virtual bool IsDiscrete() const = 0;
    // The first and last boundary; untouched without boundaries.
    virtual void GetMin(double& value) const = 0;
    virtual void GetMax(double& value) const = 0;
    virtual int GetBandCount() const = 0;
    virtual void GetBandRange(int band, double& lower, double& upper) const = 0;
    virtual double GetBandArea(int) const { return 0.0; }
    virtual double GetBandShare(int band) const = 0;
    virtual double GetTotalArea() const = 0;
    // Red, green and blue 0..255 of the band of the value; found false outside the bands.
    virtual void ColorOfValue(double, double rgb[3], bool& found) const {
        rgb[0] = rgb[1] = rgb[2] = 0.0;
        found = false;
    }
    // With thickness outside the range shown: the colour below or above it.
    virtual void OutsideColorOfValue(double, double rgb[3], bool& found) const {
        rgb[0] = rgb[1] = rgb[2] = 0.0;
        found = false;
    }
    // The colour band of the exchange file.
    virtual void ReadExportBlock(const hvpexImpExpColorBand& block) = 0;
    virtual void WriteExportBlock(hvpexImpExpColorBand& block) = 0;
    // Red, green and blue in 0..255.
    virtual void GetBandColor(int band, double rgb[3]) const = 0;
    // which: 0 below the range, 1 above it.
    virtual void GetOutsideColor(int which, double rgb[3]) const = 0;
    // After a computation, with the results' display range.
    virtual void ApplyRange(double& min, double& max) { SetRange(min, max); }
    // The counted area below and above the boundaries.
    virtual void AreasOutsideRange(double& below, double& above) const { below = above = 0.0; }
    // The outside colours in outside mode, else the band colours.
    virtual std::vector<tvColorRef> GetColors() const { return {}; }
};
