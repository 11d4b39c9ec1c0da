/*
 * Sums the reference facets' areas into the colour bands and into a total. The overload without a
 * body list takes the bodies from the gap document and passes them on.
 */
#include "gaColorBand.h"

#include "gaDoc.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"

void gaColorBand::ComputeBandAreas(std::vector<tvBandBoundary>& boundaries) {
    if (auto* doc = dynamic_cast<gaDoc*>(m_document))
        ComputeBandAreas(doc->GetReferenceBodies(), boundaries);
    else
        m_totalArea = 0.0;
}

void gaColorBand::ComputeBandAreas(const std::vector<hvpexLibBody*>& reference,
                                   std::vector<tvBandBoundary>& boundaries) {
    // Cleared before the early return, so a call without boundaries leaves a total of zero.
    m_totalArea = 0.0;
    if (boundaries.empty()) return;
    std::vector<double> rounded;
    rounded.reserve(boundaries.size());
    for (const tvBandBoundary& b : boundaries)
        rounded.push_back(tvRoundToDecimalPlaces(b.value));
    const double first = boundaries.front().value, last = boundaries.back().value;
    const double t = tvGetHalfUnitTolerance();
    for (hvpexLibBody* body : reference)
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            hvpexLibFace* face = body->GetFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* facet = face->GetFacet(k);
                const double area = facet->GetArea();
                const double value = facet->GetThickness();
                m_totalArea += area;
                if (!(first - t < value && value < last + t)) continue;
                // Band b - 1 lies between boundaries b - 1 and b. With boundaries 0, 1, 2 and t =
                // 0.005, a value of 1.003 is below 1.005 and goes to the first band, while 1.007
                // goes to the second.
                for (size_t b = 1; b < rounded.size(); ++b)
                    if (rounded[b] + t > value) {
                        boundaries[b - 1].area += area;
                        break;
                    }
            }
        }
}
