/*
 * Sorts the areas of counted facets into the bands between boundaries. One overload finds the
 * document's library; the other walks its bodies, faces and facets once, adding to the caller's
 * records while restarting its own total.
 */
#include "tckColorBand.h"

#include "tckResults.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "qmMetaDoc.h"
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"

void tckColorBand::ComputeBandAreas(std::vector<tvBandBoundary>& boundaries) {
    hvpexLibrary* library = m_document ? m_document->GetLibrary() : nullptr;
    if (library)
        ComputeBandAreas(*library, boundaries);
    else
        m_totalArea = 0.0;
}

void tckColorBand::ComputeBandAreas(hvpexLibrary& library, std::vector<tvBandBoundary>& boundaries) {
    m_totalArea = 0.0;
    const size_t m = boundaries.size();
    std::vector<double> b(m);
    for (size_t i = 0; i < m; ++i)
        b[i] = tvRoundToDecimalPlaces(boundaries[i].value);
    const double tol = tvGetHalfUnitTolerance();
    for (int bi = 0; bi < library.GetBodyCount(); ++bi) {
        hvpexLibBody* body = library.GetBody(bi);
        for (int fi = 0; fi < body->GetFaceCount(); ++fi) {
            hvpexLibFace* face = body->GetFace(fi);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet& facet = *face->GetFacet(k);
                if (!tckIsCounted(facet)) continue;
                const double t = facet.GetDisplayValue();
                if (t < 0) continue;
                const double a = facet.GetArea();
                if (m > 0 && b[0] - tol < t && t < b[m - 1] + tol) {
                    // With a tolerance of 0.005 and boundaries 1, 2 and 3, a value of 2.004 goes
                    // to record 0 and 2.006 to record 1; the last record gets no area.
                    for (size_t j = 1; j < m; ++j) {
                        if (t < b[j] + tol) {
                            boundaries[j - 1].area += a;
                            break;
                        }
                    }
                }
                // Values outside the band count here too, so the total can exceed the sum of the
                // bands.
                m_totalArea += a;
            }
        }
    }
}
