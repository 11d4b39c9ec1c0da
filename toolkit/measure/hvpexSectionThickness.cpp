/*
 * Measures from a facet's centroid to the nearest wall in two steps: evaluation fills an outcome
 * and leaves the facet alone, then applying writes that outcome into it. A usable estimate sets
 * the reach of the first search. Without one, or when that search finds nothing, half the diagonal
 * of the body's box becomes the starting distance.
 */
#include "hvpexSectionThickness.h"

#include <cmath>

#include "hvpexDisplayRecord.h"
#include "hvpexGrid.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexTolerances.h"

void hvpexSectionThickness::GetOrigin(hvpexLibFacet* facet, hvpexVec3* out) {
    *out = facet->Centroid();
}

void hvpexSectionThickness::WriteSectionRecord(hvpexLibFacet* facet, double value) {
    if (!facet) return;
    hvpexDisplayRecord* r = new hvpexDisplayRecord;
    r->faceId = facet->GetFace() ? facet->GetFace()->Id() : -1;
    r->facetId = facet->Id();
    r->value = value;
    r->origin = facet->Centroid();
    r->centre = facet->Centroid();
    r->normal = facet->Normal();
    facet->SetDisplayRecord(r);
}

void hvpexSectionThickness::EvaluateFromBodySize(const hvpexOperationParams* params, hvpexGrid* grid,
                                                 hvpexLibFacet* facet, hvpexSectionOutcome* out) {
    const double minimum = params->minThickness;
    double h = 0.0;
    if (facet->GetFace() && facet->GetFace()->GetBody()) {
        hvpexBox box;
        facet->GetFace()->GetBody()->GetBoundingBox(box);
        // A box of 3 by 4 by 12 has a diagonal of 13, so the search starts from 6.5. A facet
        // without a face or body keeps h at 0 and leaves by the early return below.
        h = 0.5 * std::sqrt(box.Extent(0) * box.Extent(0) + box.Extent(1) * box.Extent(1) +
                            box.Extent(2) * box.Extent(2));
    }
    *out = hvpexSectionOutcome{};
    out->resetDisplay = true;
    if (h < minimum + kThinTol) return; // the facet keeps its opposite facet; value 0
    double best = h;
    hvpexLibFacet* found = nullptr;
    if (grid) grid->FindNearest(facet->Centroid(), &best, &found, minimum);
    // Set even when nothing was found, so that a null result replaces the opposite facet of an
    // earlier run.
    out->setOpposite = true;
    out->opposite = found;
    out->thickness = best < minimum + kThinTol ? 0.0 : best;
    out->writeRecord = params->detail != 0;
    out->record = best;
}

void hvpexSectionThickness::Evaluate(const hvpexOperationParams* params, hvpexGrid* grid,
                                     hvpexLibFacet* facet, double t, hvpexSectionOutcome* out) {
    const double minimum = params->minThickness;
    // The 0 and -2 that a ray run stores for a thin wall and for no hit are no estimates, so both
    // go to the body-size search.
    if (t < kZeroTol) {
        EvaluateFromBodySize(params, grid, facet, out);
        return;
    }
    // Goes in as the search's starting distance and comes back as the distance found; an estimate
    // of 3 starts the search at 6.
    double best = 2.0 * t;
    hvpexLibFacet* found = nullptr;
    if (grid && grid->FindNearest(facet->Centroid(), &best, &found, minimum) && found) {
        *out = hvpexSectionOutcome{};
        out->setOpposite = true;
        out->opposite = found;
        out->thickness = best;
        out->writeRecord = params->detail != 0;
        out->record = best;
    } else {
        EvaluateFromBodySize(params, grid, facet, out);
        // The fallback has its own distance, so the doubled estimate is restored for the test
        // below. An estimate of 0.2 gives 0.4 here, and under a minimum of 1.0 the thickness
        // becomes 0 whatever the fallback stored.
        best = 2.0 * t;
    }
    if (2.0 * best < minimum + kThinTol) out->thickness = 0.0;
}

void hvpexSectionThickness::Apply(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet,
                                  const hvpexSectionOutcome& outcome) {
    // Must come before the record is written, or it would drop the new one.
    if (outcome.resetDisplay) ResetDisplay(params, grid, facet);
    if (outcome.setOpposite) facet->SetOppositeFacet(outcome.opposite);
    facet->SetThickness(outcome.thickness);
    if (outcome.writeRecord) WriteSectionRecord(facet, outcome.record);
}

int hvpexSectionThickness::MeasureFromBodySize(const hvpexOperationParams* params, hvpexGrid* grid,
                                               hvpexLibFacet* facet) {
    hvpexSectionOutcome outcome;
    EvaluateFromBodySize(params, grid, facet, &outcome);
    Apply(params, grid, facet, outcome);
    return 0;
}

int hvpexSectionThickness::MeasureSection(const hvpexOperationParams* params, hvpexGrid* grid,
                                          hvpexLibFacet* facet) {
    if (!params || !facet) return 0;
    hvpexSectionOutcome outcome;
    // The facet's present thickness is the estimate, so it has to be read before Apply overwrites
    // it.
    Evaluate(params, grid, facet, facet->GetThickness(), &outcome);
    Apply(params, grid, facet, outcome);
    return 0;
}
