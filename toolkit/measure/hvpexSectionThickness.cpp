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

int hvpexSectionThickness::MeasureFromBodySize(const hvpexOperationParams* params, hvpexGrid* grid,
                                               hvpexLibFacet* facet) {
    const double minimum = params->minThickness;
    double h = 0.0;
    if (facet->GetFace() && facet->GetFace()->GetBody()) {
        hvpexBox box;
        facet->GetFace()->GetBody()->GetBoundingBox(box);
        h = 0.5 * std::sqrt(box.Extent(0) * box.Extent(0) + box.Extent(1) * box.Extent(1) +
                            box.Extent(2) * box.Extent(2));
    }
    ResetDisplay(params, grid, facet);
    if (h < minimum + kThinTol) {
        facet->SetThickness(0.0);
        return 0;
    }
    double best = h;
    hvpexLibFacet* found = nullptr;
    if (grid) grid->FindNearest(facet->Centroid(), &best, &found, minimum);
    facet->SetOppositeFacet(found);
    facet->SetThickness(best < minimum + kThinTol ? 0.0 : best);
    if (params->detail) WriteSectionRecord(facet, best);
    return 0;
}

int hvpexSectionThickness::MeasureSection(const hvpexOperationParams* params, hvpexGrid* grid,
                                          hvpexLibFacet* facet) {
    if (!params || !facet) return 0;
    const double minimum = params->minThickness;
    double t = facet->GetThickness();
    if (t < kZeroTol) return MeasureFromBodySize(params, grid, facet);
    double best = 2.0 * t;
    hvpexLibFacet* found = nullptr;
    if (grid && grid->FindNearest(facet->Centroid(), &best, &found, minimum) && found) {
        facet->SetOppositeFacet(found);
        facet->SetThickness(best);
        if (params->detail) WriteSectionRecord(facet, best);
    } else {
        MeasureFromBodySize(params, grid, facet);
        best = 2.0 * t;
    }
    if (2.0 * best < minimum + kThinTol) facet->SetThickness(0.0);
    return 0;
}
