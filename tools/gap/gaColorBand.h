#pragma once
// The area share of each colour band over the reference surface of gap analysis.

#include "tvColorBand.h"

#include <vector>

class hvpexLibBody;
class qmMetaDoc;

class gaColorBand : public tvColorBand {
public:
    // The document's reference bodies are read at each computation (none without a gap document).
    explicit gaColorBand(qmMetaDoc* document = nullptr) : m_document(document) {}
    void ComputeBandAreas(std::vector<tvBandBoundary>& boundaries) override;
    // Every reference facet's area adds to the total; a facet strictly inside the outer boundaries
    // (half-unit tolerance) adds to the band below the first rounded boundary above its value.
    void ComputeBandAreas(const std::vector<hvpexLibBody*>& reference,
                          std::vector<tvBandBoundary>& boundaries);
    double GetTotalArea() const override { return m_totalArea; }

private:
    qmMetaDoc* m_document; // not owned
    double m_totalArea = 0.0;
};
