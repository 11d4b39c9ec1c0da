#pragma once
// The per-tool part of a colour-band panel: how the areas of a tool's model fall into the bands. The
// panel owns its colour band object; kinds 0 (thickness checker) to 3 are made by the tools that
// register them.

#include <functional>
#include <memory>
#include <vector>

class qmMetaDoc;

// One boundary of a colour band: its value, and the share (percent) and area of the band it starts.
struct tvBandBoundary {
    double value = 0.0;
    double share = 0.0;
    double area = 0.0;
};

class tvColorBand {
public:
    virtual ~tvColorBand() = default;
    virtual bool IsThicknessCheckerBand() const { return false; }
    // Record i gets the area whose values fall in band i; the total covers every counted facet.
    virtual void ComputeBandAreas(std::vector<tvBandBoundary>&) {}
    // The total of the last ComputeBandAreas.
    virtual double GetTotalArea() const { return 0.0; }
};

enum class tvColorBandKind { ThicknessChecker = 0, Section2D = 1, Section3D = 2, Gap = 3 };

using tvColorBandMaker = std::function<std::unique_ptr<tvColorBand>(qmMetaDoc* document)>;
// A tool makes its kind known before its panels are built; a kind nobody registered gets no band object.
void tvRegisterColorBandKind(tvColorBandKind kind, tvColorBandMaker maker);
std::unique_ptr<tvColorBand> tvMakeColorBand(int kind, qmMetaDoc* document);
