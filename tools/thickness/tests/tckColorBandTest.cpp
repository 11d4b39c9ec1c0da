/*
 * Checks which colour band a single facet's area is counted in, around the boundaries 1, 2 and 3.
 * The body is built once, and for each case its facets are cleared before one of them gets the
 * case's value and mark. The totals can therefore hold only that facet's area or zero.
 */
#include "tckColorBand.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"

#include <gtest/gtest.h>

TEST(tckColorBand, FacetAreasGoToTheBandBelowTheirBoundary) {
    tvSetDecimalPlaces(2);
    const double tol = tvGetHalfUnitTolerance();
    hvpexLibrary library;
    hvpexTest::FillBody(*library.AddBody(0, nullptr, nullptr, 1.0), hvpexTest::BoxPlate(4, 4, 1));
    hvpexLibFace* face = library.GetBody(0)->GetFace(0);
    hvpexLibFacet* probe = face->GetFacet(0);
    const double a = probe->GetArea();
    // band -1: counted in the total only; -2: counted nowhere.
    struct Case {
        const char* name;
        double value;
        int band;
        bool excluded = false;
    };
    // The 1e-4 steps must stay smaller than tol; with a smaller tol, the third value would lie
    // below 2.0 and no longer test the tolerance.
    const Case cases[] = {
        {"at the lowest boundary minus tol", 1.0 - tol, -1},
        {"just above it", 1.0 - tol + 1e-4, 0},
        {"a boundary plus tol belongs below", 2.0 + tol - 1e-4, 0},
        {"just past a boundary's tol", 2.0 + tol + 1e-4, 1},
        {"at the highest boundary plus tol", 3.0 + tol, -1},
        {"zero, below the band", 0.0, -1},
        {"no value", -1.0, -2},
        {"edge-filter mark", 1.5, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int b = 0; b < library.GetBody(0)->GetFaceCount(); ++b)
            for (int k = 0; k < library.GetBody(0)->GetFace(b)->GetFacetCount(); ++k)
                library.GetBody(0)->GetFace(b)->GetFacet(k)->SetDisplayValue(-1.0);
        probe->SetDisplayValue(c.value);
        // Written in both directions, so a mark from one case cannot carry over into the next.
        probe->SetVisited(c.excluded ? 1 : 0);
        std::vector<tvBandBoundary> bounds(3);
        bounds[0].value = 1.0;
        bounds[1].value = 2.0;
        bounds[2].value = 3.0;
        tckColorBand band;
        band.ComputeBandAreas(library, bounds);
        EXPECT_DOUBLE_EQ(band.GetTotalArea(), c.band == -2 ? 0.0 : a);
        // Bands -1 and -2 match no k, so all three areas must then be zero.
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(bounds[k].area, k == c.band ? a : 0.0) << "band " << k;
    }
}
