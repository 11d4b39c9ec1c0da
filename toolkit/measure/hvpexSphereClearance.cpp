/*
 * Tests one sphere of fixed size against the grid instead of searching for the largest, so a
 * completed run stores one of just two values.
 */
#include "hvpexSphereClearance.h"

#include "hvpexGrid.h"
#include "hvpexLibFacet.h"
#include "hvpexTolerances.h"

int hvpexSphereClearance::Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) {
    if (!params || !facet || !grid) return 0;
    const double D = params->clearanceDiameter;
    // Without a usable diameter the facet keeps whatever thickness it had.
    if (D < kZeroTol) return 0;
    hvpexVec3 p;
    GetOrigin(facet, &p);
    // The sphere sits outside the material, touching the facet at its measuring point.
    hvpexVec3 c = p - facet->Normal() * (D / 2.0);
    if (grid->IsSphereFree(facet, p, c, D / 2.0)) {
        facet->SetThickness(0.0);
    } else {
        facet->SetThickness(D);
        if (params->detail) WriteSphereRecord(facet, D / 2.0);
    }
    return 0;
}
