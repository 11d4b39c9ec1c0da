#pragma once
// The 3D section tool's colour band: the area of the section facets between the band's boundaries, and
// the total section area.

#include "tvColorBand.h"

#include <vector>

class hvpexLibrary;
class qmMetaDoc;

class Sec3DColorBand : public tvColorBand {
public:
    // The document's library is read at each computation (null: no areas).
    explicit Sec3DColorBand(qmMetaDoc* document = nullptr) : m_document(document) {}
    bool IsThicknessCheckerBand() const override { return false; }
    void ComputeBandAreas(std::vector<tvBandBoundary>& boundaries) override;
    // Every section facet's area adds to the total, whatever its value (unmeasured facets included); a
    // facet strictly inside the outer boundaries (half-unit tolerance) adds to the band below the first
    // rounded boundary above its value. The areas add to what the records hold.
    void ComputeBandAreas(hvpexLibrary& library, std::vector<tvBandBoundary>& boundaries);
    double GetTotalArea() const override { return m_totalArea; }

private:
    qmMetaDoc* m_document;
    double m_totalArea = 0.0;
};
