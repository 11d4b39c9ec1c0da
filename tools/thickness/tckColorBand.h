#pragma once
// The thickness checker's colour band: the areas of the model's counted facets between the band's
// boundaries, and their total.

#include "tvColorBand.h"

#include <vector>

class hvpexLibrary;

class tckColorBand : public tvColorBand {
public:
    // The document's library is read at each computation (null: no areas).
    explicit tckColorBand(qmMetaDoc* document = nullptr) : m_document(document) {}
    bool IsThicknessCheckerBand() const override { return true; }
    void ComputeBandAreas(std::vector<tvBandBoundary>& boundaries) override;
    // Adds each counted facet's area to the band below the first boundary it lies under (values and
    // boundaries compared to the display's half unit); every facet with a value of at least 0 adds to the
    // total. The areas add to what the records hold.
    void ComputeBandAreas(hvpexLibrary& library, std::vector<tvBandBoundary>& boundaries);
    double GetTotalArea() const override { return m_totalArea; }

private:
    qmMetaDoc* m_document;
    double m_totalArea = 0.0;
};
