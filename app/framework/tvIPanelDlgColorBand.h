#pragma once
// A tool document's colour-band panel: band boundaries, their colours and area shares.

#include "tvICollapsiblePanel.h"

struct hvpexImpExpColorBand;

class tvIPanelDlgColorBand : public tvIPanelDlg {
public:
    // n bands (0: the current count); re-colours the display mesh in the current GL context.
    virtual void Rebuild(int n) = 0;
    // The first and last boundary; untouched without boundaries.
    virtual void GetMin(double& value) const = 0;
    virtual void GetMax(double& value) const = 0;
    virtual int GetBandCount() const = 0;
    virtual void GetBandRange(int band, double& lower, double& upper) const = 0;
    virtual double GetBandShare(int band) const = 0;
    // The model area whose values lie in the band.
    virtual double GetBandArea(int band) const = 0;
    // The model area below the first and above the last boundary.
    virtual void AreasOutsideRange(double& below, double& above) const = 0;
    virtual double GetTotalArea() const = 0;
    virtual bool IsDiscrete() const = 0;
    // Red, green and blue in 0..255.
    virtual void GetBandColor(int band, double rgb[3]) const = 0;
    // which: 0 below the range, 1 above it.
    virtual void GetOutsideColor(int which, double rgb[3]) const = 0;
    // The colour band of the exchange file.
    virtual void WriteExportBlock(hvpexImpExpColorBand& block) = 0;
    virtual void ReadExportBlock(const hvpexImpExpColorBand& block) = 0;
    // After the number of decimal places changed.
    virtual void Refresh() = 0;
};
