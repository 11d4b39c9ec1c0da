#pragma once

#include "hvpexRayFiring.h"

// Wall thickness by the normal ray and four rays tilted 45 degrees from it.
class hvpex5RayThickness : public hvpexRayFiring {
public:
    hvpex5RayThickness() = default;
    // n, unit(n + t1), unit(n + t2), unit(n - t1), unit(n - t2) for two tangents t1, t2.
    int FillDirections(hvpexLibFacet* facet, hvpexVec3* out) override;
};
