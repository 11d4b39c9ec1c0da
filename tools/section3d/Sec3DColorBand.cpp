/*
 * Counts a library's section facets and shares out their area among the colour bands; the overload
 * taking a library does the work, and the one taking boundaries alone finds the document's library
 * first.
 */
#include "Sec3DColorBand.h"

#include "Sec3DSectionFacets.h"

#include "qmMetaDoc.h"
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"

int Sec3DCountSectionFacets(hvpexLibrary* library) {
    int count = 0;
    Sec3DForEachSectionFacet(library, [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet*) { ++count; });
    return count;
}

void Sec3DColorBand::ComputeBandAreas(std::vector<tvBandBoundary>& boundaries) {
    hvpexLibrary* library = m_document ? m_document->GetLibrary() : nullptr;
    if (library)
        ComputeBandAreas(*library, boundaries);
    else
        m_totalArea = 0.0;
}

void Sec3DColorBand::ComputeBandAreas(hvpexLibrary& library, std::vector<tvBandBoundary>& boundaries) {
    m_totalArea = 0.0;
    if (boundaries.empty()) return;
    std::vector<double> rounded;
    rounded.reserve(boundaries.size());
    for (const tvBandBoundary& b : boundaries)
        rounded.push_back(tvRoundToDecimalPlaces(b.value));
    const double first = boundaries.front().value, last = boundaries.back().value;
    const double t = tvGetHalfUnitTolerance();
    Sec3DForEachSectionFacet(&library, [&](hvpexLibBody*, hvpexSectionFace*, hvpexLibFacet* facet) {
        const double area = facet->GetArea();
        const double value = facet->GetThickness();
        m_totalArea += area;
        if (!(first - t < value && value < last + t)) return;
        // With boundaries 1, 2 and 3, a value of 1.4 stops at k = 1 and adds to record 0. A value
        // just above 2 but within the tolerance also goes there, so a facet that displays as 2
        // belongs to the lower band.
        for (size_t k = 1; k < rounded.size(); ++k)
            if (rounded[k] + t > value) {
                boundaries[k - 1].area += area;
                return;
            }
    });
}
