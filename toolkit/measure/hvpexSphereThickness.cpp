#include "hvpexSphereThickness.h"

#include "hvpexGrid.h"
#include "hvpexLibFacet.h"
#include "hvpexTolerances.h"

int hvpexSphereThickness::Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) {
    if (!params || !facet) return 0;
    double t = facet->GetThickness();
    if (t < kZeroTol) return MeasureAfterRay(params, grid, facet);
    // An estimate (a neighbour's value, or this facet's earlier one) bounds the search.
    hvpexVec3 p;
    GetOrigin(facet, &p);
    hvpexVec3 q = p + facet->Normal() * t;
    double r = grid ? grid->FindInscribedSphere(params, facet, &p, &q) : -1.0;
    if (r < 0.0) return 0;
    if (2.0 * r < params->minThickness + kThinTol) {
        facet->SetThickness(0.0);
    } else {
        facet->SetThickness(2.0 * r);
        if (params->detail) WriteSphereRecord(facet, r);
    }
    return 0;
}

int hvpexSphereThickness::MeasureAfterRay(const hvpexOperationParams* params, hvpexGrid* grid,
                                          hvpexLibFacet* facet) {
    hvpex1RayThickness::Run(params, grid, facet);
    ResetDisplay(params, grid, facet);
    double t = facet->GetThickness();
    if (t < kZeroTol) return 0; // no wall (-2), or thinner than the minimum (0)
    if (t < params->minThickness + kThinTol) {
        facet->SetThickness(0.0);
        return 0;
    }
    hvpexVec3 p;
    GetOrigin(facet, &p);
    hvpexVec3 q = p + facet->Normal() * t;
    double r = grid ? grid->FindInscribedSphere(params, facet, &p, &q) : -1.0;
    if (r < 0.0) {
        // The search found nothing: the ray's length still bounds the sphere, whereas 0 would read as a
        // critically thin wall.
        if (params->detail) WriteSphereRecord(facet, t / 2.0);
        return 0;
    }
    if (2.0 * r < params->minThickness + kThinTol) {
        facet->SetThickness(0.0);
    } else {
        facet->SetThickness(2.0 * r);
        if (params->detail) WriteSphereRecord(facet, r);
    }
    return 0;
}
