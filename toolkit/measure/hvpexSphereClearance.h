#pragma once

#include "hvpexSphereThickness.h"

// Outside clearance: the clearance diameter when a sphere of that diameter touching the facet from outside
// is blocked, 0 when it is free.
class hvpexSphereClearance : public hvpexSphereThickness {
public:
    hvpexSphereClearance() = default;
    int Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) override;
};
