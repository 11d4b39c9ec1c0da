#pragma once

#include "hvpex1RayThickness.h"

// Wall thickness as the diameter of the largest sphere inside the material that touches the facet at its
// measuring point.
class hvpexSphereThickness : public hvpex1RayThickness {
public:
    hvpexSphereThickness() = default;
    int Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) override;
    // A fresh ray first, then the sphere search from its length.
    int MeasureAfterRay(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet);
};
